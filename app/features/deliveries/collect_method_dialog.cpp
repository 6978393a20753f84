/*
 * Builds the dialog that asks how an unpaid order was paid, with the amount in its text and three
 * buttons in a column. Each button ends the modal route, and the route carries the answer back to
 * the screen that waits for it. The dialog itself keeps no state.
 */
#include "app/features/deliveries/collect_method_dialog.h"

#include "app/core/format/money_format.h"
#include "app/features/deliveries/deliveries_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QPointer>
#include <QVBoxLayout>

namespace corvel {

CollectMethodDialog::CollectMethodDialog(ModalRoute* route, const Delivery& delivery, QWidget* parent)
    : AppDialog(parent) {
  // Without a parent the texts are looked up from the route.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("collect-method-dialog"));
  setConstraints(confirmMaxWidth);
  setTitle(l10n.text(deliveries_texts::collectTitle));
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(new PlainLabel(l10n.text(deliveries_texts::collectPrefix) + formatMoney(delivery.totalAmount) +
                                       l10n.text(deliveries_texts::collectSuffix),
                                   appFont(14, 400), palette::text, content));
  // The handlers hold a guarded pointer, so a press after the route is destroyed does nothing.
  QPointer<ModalRoute> guarded(route);
  auto* cash = new PrimaryButton(l10n.text(deliveries_texts::cashLabel), content);
  cash->setObjectName(QStringLiteral("collect-method-cash"));
  cash->setOnPressed([guarded] {
    // This word travels unchanged through the screen and the controller into the "collect" field
    // of the request. It is popped as a QString, the type the screen awaits.
    if (guarded) guarded->pop(QStringLiteral("CASH"));
  });
  auto* transfer = new SecondaryButton(l10n.text(deliveries_texts::transferLabel), content);
  transfer->setObjectName(QStringLiteral("collect-method-transfer"));
  transfer->setOnPressed([guarded] {
    if (guarded) guarded->pop(QStringLiteral("TRANSFER"));
  });
  auto* cancel = new SecondaryButton(l10n.text(deliveries_texts::cancelLabel), content);
  cancel->setObjectName(QStringLiteral("collect-method-cancel"));
  cancel->setOnPressed([guarded] {
    if (guarded) guarded->dismiss();
  });
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (QWidget* button :
       {static_cast<QWidget*>(cash), static_cast<QWidget*>(transfer), static_cast<QWidget*>(cancel)}) {
    column->addWidget(button);
  }
  setContent(content);
}

}  // namespace corvel
