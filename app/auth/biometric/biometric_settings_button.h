#pragma once
// "Biometric sign-in" of the profile's security section: shown only while the device supports
// biometrics; opens BiometricSettingsDialog. The caller gives the height.

#include "app/ui/secondary_button.h"
#include "platform/reactive/consumer.h"

namespace corvel {

class BiometricSettingsButton final : public SecondaryButton {
  Q_OBJECT
 public:
  explicit BiometricSettingsButton(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void retranslate();

  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
