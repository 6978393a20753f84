/*
 * Shows a form for a new ticket, sends it through the caller's submit function and reports how it
 * ended. openNewTicketDialog() opens the modal and waits for its result; the send button spawns
 * submitNewTicket(), which checks the title, locks the form through sending_ and refresh(), and
 * awaits the send. Success pops the route with true, which openNewTicketDialog() answers with a
 * success dialog over the page; a failure unlocks the form and is shown over it. Widgets can
 * vanish during a wait, so they are checked again before use.
 */
#include "app/features/requests/new_ticket_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/features/requests/requests_texts.h"
#include "app/features/requests/ticket.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QVBoxLayout>
#include <exception>

namespace corvel {

NewTicketDialog::NewTicketDialog(ModalRoute* route, TicketSubmit submit, QWidget* parent)
    : AppDialog(parent), route_(route), submit_(std::move(submit)) {
  // The page may be gone by the time the builder runs, which makes parent null; the route then
  // supplies the texts.
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("new-ticket-dialog"));
  setConstraints(maxWidth);
  setTitle(texts.text(requests_texts::newRequest));
  auto* content = new QWidget(this);
  auto* column = makeColumn(content, 10);
  categoryField_ = new AppDropdown<QString>(content);
  categoryField_->setObjectName(QStringLiteral("ticket-category"));
  categoryField_->setLabel(texts.text(requests_texts::category));
  QList<AppDropdown<QString>::Item> items;
  for (const QString& code : ticketCategories()) items.append({code, ticketCategoryLabel(code, texts)});
  categoryField_->setItems(items);
  categoryField_->setValue(category_);
  categoryField_->setOnChanged([this](const QString& code) { category_ = code; });
  column->addWidget(categoryField_);
  titleField_ = new AppTextField(content);
  titleField_->setObjectName(QStringLiteral("ticket-title-field"));
  titleField_->setLabel(texts.text(requests_texts::title));
  titleField_->setHint(texts.text(requests_texts::titleHint));
  titleField_->setInputFormatters({std::make_shared<MaxCharsFormatter>(titleMaxChars)});
  titleField_->setAutofocus(true);
  // Typing takes the required-title error away at once, not only at the next send.
  connect(titleField_, &AppTextField::changed, this, [this] { titleField_->setErrorText(std::nullopt); });
  column->addWidget(titleField_);
  detailsField_ = new AppTextField(content, AppTextFieldOptions{.maxLines = 5, .minLines = 3});
  detailsField_->setObjectName(QStringLiteral("ticket-details-field"));
  detailsField_->setLabel(texts.text(requests_texts::details));
  detailsField_->setHint(texts.text(requests_texts::detailsHint));
  detailsField_->setKeyboardType(KeyboardType::multiline);
  detailsField_->setInputFormatters({std::make_shared<MaxCharsFormatter>(detailsMaxChars)});
  column->addWidget(detailsField_);
  setContent(content);

  cancel_ = new SecondaryButton(texts.text(requests_texts::cancel));
  cancel_->setObjectName(QStringLiteral("new-ticket-cancel"));
  cancel_->setOnPressed([this] {
    if (!sending_ && route_) route_->dismiss();
  });
  send_ = new PrimaryButton(texts.text(requests_texts::sendRequest));
  send_->setObjectName(QStringLiteral("new-ticket-send"));
  send_->setOnPressed([this] { platform::spawn(submitNewTicket(), QStringLiteral("[yeu-cau] ")); });
  setActions({cancel_, send_});
  setPrimaryAction(send_);
  refresh();
}

void NewTicketDialog::setCategory(const QString& category) {
  // Member and field are set together, because submitNewTicket() reads category_ and not the
  // dropdown.
  category_ = category;
  categoryField_->setValue(category);
}

QCoro::Task<> NewTicketDialog::submitNewTicket() {
  // A second press during a send ends here, so one dialog never has two sends running.
  if (sending_) co_return;
  const QPointer<NewTicketDialog> self(this);
  const QString title = titleField_->text().trimmed();
  // A title of spaces only trims to nothing and is refused here, before the form is locked or the
  // key is used.
  if (title.isEmpty()) {
    titleField_->setErrorText(l10nOf(this).text(requests_texts::titleRequired));
    co_return;
  }
  titleField_->setErrorText(std::nullopt);
  sending_ = true;
  refresh();
  // The lambda below gets its own copies, so the submit function reads no member of a dialog that
  // may be destroyed meanwhile.
  const TicketSubmit send = submit_;
  const QString category = category_;
  const QString body = detailsField_->text().trimmed();
  QCoro::Task<> pending = key_.runWithKey(
      [send, category, title, body](QString requestId) { return send(category, title, body, requestId); });
  const auto attempted = co_await platform::attempt(std::move(pending));
  const std::exception_ptr failure = attempted.failure();
  // self is tested first because route_ is itself a member; a closing route must not be popped a
  // second time.
  if (!self || (route_ && route_->isClosing())) co_return;
  if (!failure) {
    if (route_) route_->pop(true);
    co_return;
  }
  // Unlocked before the failure dialog is awaited, so the form does not stay disabled behind it.
  sending_ = false;
  refresh();
  co_await showResultDialog(this, false, errorMessage(failure, l10nOf(this)));
}

void NewTicketDialog::refresh() {
  setBusy(sending_);
  categoryField_->setEnabled(!sending_);
  titleField_->setEnabled(!sending_);
  detailsField_->setEnabled(!sending_);
  cancel_->setEnabled(!sending_);
  send_->setEnabled(!sending_);
}

QCoro::Task<> openNewTicketDialog(QWidget* page, TicketSubmit submit) {
  const QPointer<QWidget> guard(page);
  const ModalBuilder builder = [guard, submit](ModalRoute* route) -> QWidget* {
    return new NewTicketDialog(route, submit, guard);
  };
  QCoro::Task<std::optional<bool>> showing = showAppDialog<bool>(page, builder, false);
  const std::optional<bool> sent = co_await std::move(showing);
  // Closing without a result gives nullopt, which counts as not sent.
  if (!sent.value_or(false) || !guard) co_return;
  co_await showResultDialog(guard, true);
}

}  // namespace corvel
