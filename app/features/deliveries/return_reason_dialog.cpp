/*
 * Builds the dialog that asks why an order is given back. The constructor wires everything: Cancel
 * dismisses the route, while submitting checks the field and pops the route with the reason as its
 * result. A blank reason keeps the dialog open with an error under the field.
 */
#include "app/features/deliveries/return_reason_dialog.h"

#include "app/features/deliveries/deliveries_texts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"

namespace corvel {

ReturnReasonDialog::ReturnReasonDialog(ModalRoute* route, const Delivery& delivery, QWidget* parent)
    : AppDialog(parent), route_(route) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("return-delivery-dialog"));
  setConstraints(confirmMaxWidth);
  setTitle(l10n.text(deliveries_texts::returnTitle) + QString::number(delivery.orderNumber));
  field_ = new AppTextField(this, AppTextFieldOptions{.maxLines = 4, .minLines = 2});
  field_->setObjectName(QStringLiteral("return-delivery-reason"));
  field_->setLabel(l10n.text(deliveries_texts::reasonLabel));
  field_->setHint(l10n.text(deliveries_texts::reasonHint));
  field_->setKeyboardType(KeyboardType::multiline);
  field_->setInputFormatters({std::make_shared<MaxCharsFormatter>(maxReasonLength)});
  field_->setAutofocus(true);
  // The error goes away at the next edit; it comes back only when a blank reason is submitted
  // again.
  QObject::connect(field_, &AppTextField::changed, this, [this] { field_->setErrorText(std::nullopt); });
  setContent(field_);
  auto* cancel = new SecondaryButton(l10n.text(deliveries_texts::cancelLabel));
  cancel->setObjectName(QStringLiteral("return-delivery-cancel"));
  cancel->setOnPressed([this] {
    // route_ is a QPointer, which turns null once the route is destroyed, so a late press does
    // nothing.
    if (route_) route_->dismiss();
  });
  auto* submit = new PrimaryButton(l10n.text(deliveries_texts::returnLabel));
  submit->setObjectName(QStringLiteral("return-delivery-submit"));
  // The message is looked up now and captured by value, so the handler needs no localization
  // lookup when it runs.
  submit->setOnPressed([this, message = l10n.text(deliveries_texts::reasonRequired)] {
    // Trimming comes before the check, so a reason of spaces or line breaks counts as empty.
    const QString reason = field_->text().trimmed();
    if (reason.isEmpty()) {
      field_->setErrorText(message);
      return;
    }
    if (route_) route_->pop(reason);
  });
  setActions({cancel, submit});
}

}  // namespace corvel
