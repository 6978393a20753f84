/*
 * Builds the yes-or-cancel question shown before an already paid order is marked delivered. Yes
 * pops true from the modal route, while Cancel dismisses the route without a value, which the
 * waiting screen treats as a no.
 */
#include "app/features/deliveries/confirm_delivered_dialog.h"

#include "app/features/deliveries/deliveries_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QPointer>

namespace corvel {

ConfirmDeliveredDialog::ConfirmDeliveredDialog(ModalRoute* route, QWidget* parent) : AppDialog(parent) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("confirm-delivered-dialog"));
  setConstraints(confirmMaxWidth);
  setTitle(l10n.text(deliveries_texts::confirmTitle));
  setContent(new PlainLabel(l10n.text(deliveries_texts::confirmText), appFont(14, 400), palette::text, this));
  // Guarded, so that a press after the route is destroyed does nothing.
  QPointer<ModalRoute> guarded(route);
  auto* cancel = new SecondaryButton(l10n.text(deliveries_texts::cancelLabel));
  cancel->setObjectName(QStringLiteral("confirm-delivered-cancel"));
  cancel->setOnPressed([guarded] {
    if (guarded) guarded->dismiss();
  });
  auto* yes = new PrimaryButton(l10n.text(deliveries_texts::deliveredLabel));
  yes->setObjectName(QStringLiteral("confirm-delivered-yes"));
  yes->setOnPressed([guarded] {
    // The value must stay a bool: the screen opens this dialog with showAppDialog<bool>.
    if (guarded) guarded->pop(true);
  });
  setActions({cancel, yes});
}

}  // namespace corvel
