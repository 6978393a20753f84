/*
 * A button that opens the biometric settings dialog and shows or hides itself by what
 * biometricSupportedProvider reports. The constructor sets text and visibility once; after that
 * the consumer's callback renews the visibility and locale events renew the text.
 */
#include "app/auth/biometric/biometric_settings_button.h"

#include "app/auth/biometric/biometric_service.h"
#include "app/auth/biometric/biometric_settings_dialog.h"
#include "app/auth/biometric/biometric_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/button_label.h"
#include "app/ui/palette.h"
#include "platform/async/spawn.h"

#include <QEvent>

namespace corvel {

BiometricSettingsButton::BiometricSettingsButton(QWidget* parent) : SecondaryButton({}, parent) {
  setObjectName(QStringLiteral("profile-sinh-trac"));
  // Tinted in the primary tone, as the profile's other security actions.
  setBackground(QColor::fromRgb(palette::accentTint));
  setBorderColor(withOpacity(palette::accent, 0.35));
  setForeground(QColor::fromRgb(palette::accentText));
  label()->setTextFont(appFont(15, 700));
  setOnPressed([this] { platform::spawn(showBiometricSettingsDialog(this), QStringLiteral("[sinh-trac] ")); });
  retranslate();
  updateView();
}

void BiometricSettingsButton::updateView() {
  const platform::AsyncValue<bool> supported = consumer_.watch(biometricSupportedProvider);
  // An answer without a value, such as one still loading, hides the button just as false does.
  setVisible(supported.hasValue() && supported.value());
}

void BiometricSettingsButton::retranslate() { setText(l10nOf(this).text(biometric_texts::settingsTitle)); }

void BiometricSettingsButton::changeEvent(QEvent* event) {
  SecondaryButton::changeEvent(event);
  // Qt sends LocaleChange when the widget's locale changes, so the text follows a language switch
  // without a new button.
  if (event->type() == QEvent::LocaleChange) retranslate();
}

}  // namespace corvel
