/*
 * Builds a small form dialog and hands its text back through the modal route. askTaskReport opens
 * it; the confirm button runs confirm, which pops the route with the text, while Cancel dismisses
 * the route without one. The route is held weakly, so a press after it has gone does nothing.
 */
#include "app/features/requests/task_report_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"

namespace corvel {

TaskReportDialog::TaskReportDialog(ModalRoute* route, TaskReportAsk ask, QWidget* parent)
    : AppDialog(parent), route_(route), required_(ask.required) {
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("task-report-dialog"));
  setConstraints(confirmMaxWidth);
  setTitle(ask.title);
  field_ = new AppTextField(this, AppTextFieldOptions{.maxLines = 4, .minLines = 2});
  field_->setObjectName(QStringLiteral("task-report-field"));
  field_->setLabel(ask.label);
  field_->setHint(ask.hint);
  field_->setKeyboardType(KeyboardType::multiline);
  field_->setInputFormatters({std::make_shared<MaxCharsFormatter>(maxChars)});
  field_->setAutofocus(true);
  // An error from a refused confirm goes away at the next change of the text.
  connect(field_, &AppTextField::changed, this, [this] { field_->setErrorText(std::nullopt); });
  setContent(field_);
  auto* cancel = new SecondaryButton(texts.text(requests_texts::cancel));
  cancel->setObjectName(QStringLiteral("task-report-cancel"));
  cancel->setOnPressed([this] {
    if (route_) route_->dismiss();
  });
  auto* confirmButton = new PrimaryButton(ask.confirmLabel);
  confirmButton->setObjectName(QStringLiteral("task-report-confirm"));
  confirmButton->setOnPressed([this] { confirm(); });
  setActions({cancel, confirmButton});
}

void TaskReportDialog::confirm() {
  const QString text = field_->text().trimmed();
  // Three spaces trim to an empty text: refused when required, otherwise returned as an empty
  // string, which differs from the none of Cancel.
  if (required_ && text.isEmpty()) {
    field_->setErrorText(l10nOf(this).text(requests_texts::reasonRequired));
    return;
  }
  if (route_) route_->pop(text);
}

QCoro::Task<std::optional<QString>> askTaskReport(QWidget* context, TaskReportAsk ask) {
  const QPointer<QWidget> parent(context);
  // The weak pointer reads as null if the context is gone when the builder runs; the constructor
  // then takes its texts from the route.
  const ModalBuilder builder = [parent, ask](ModalRoute* route) -> QWidget* {
    return new TaskReportDialog(route, ask, parent);
  };
  return showAppDialog<QString>(context, builder);
}

}  // namespace corvel
