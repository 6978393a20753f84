/*
 * Shows one ticket and, when it is pending, takes the staff member through withdrawing it. The
 * path is openTicketDetail, then confirmCancelTicket, then TicketActions, then a result dialog.
 * The dialogs themselves only pop a bool on their route; the coroutines read it and decide what
 * comes next. Since the page can be destroyed during a wait, both coroutines hold it in a QPointer
 * and test it after an await before using it again.
 */
#include "app/features/requests/ticket_detail_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/features/requests/requests_texts.h"
#include "app/features/requests/ticket_actions.h"
#include "app/features/requests/ticket_decision_box.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/flow_layout.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QVBoxLayout>
#include <exception>

namespace corvel {
namespace {

// Pops true for confirm and false for close; confirmCancelTicket treats a dialog that ends without
// a value like false.
QWidget* buildCancelTicketDialog(ModalRoute* route) {
  auto* dialog = new AppDialog(route);
  dialog->setObjectName(QStringLiteral("ticket-cancel-dialog"));
  const AppLocalizations& texts = l10nOf(route);
  dialog->setTitle(texts.text(requests_texts::cancelRequest));
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  auto* text = new PlainLabel(texts.text(requests_texts::cancelQuestion), appFont(15), palette::text);
  text->setWordWrap(true);
  dialog->setContent(text);
  auto* close = new SecondaryButton(texts.text(requests_texts::close));
  close->setObjectName(QStringLiteral("ticket-cancel-close"));
  close->setOnPressed([route] { route->pop(false); });
  auto* confirm = new PrimaryButton(texts.text(requests_texts::cancelRequest));
  confirm->setObjectName(QStringLiteral("ticket-cancel-confirm"));
  confirm->setBackground(QColor::fromRgb(palette::dangerText));
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({close, confirm});
  return dialog;
}

}  // namespace

// Builds the content once from the ticket given and keeps no copy, so nothing here follows later
// changes of it.
TicketDetailDialog::TicketDetailDialog(ModalRoute* route, const Ticket& ticket, QWidget* parent)
    : AppDialog(parent), route_(route) {
  // The parent may be null, since the builder passes a weak pointer; the route then supplies the
  // texts.
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("ticket-detail-dialog"));
  setConstraints(maxWidth);
  setTitle(ticket.title);
  auto* content = new QWidget(this);
  auto* column = makeColumn(content, 12);
  auto* head = new QWidget(content);
  auto* flow = new FlowLayout(head, 8, 6);
  flow->setContentsMargins(0, 0, 0, 0);
  auto* category = new StatusChip(ticketCategoryLabel(ticket.category, texts), ChipTone::primary, {}, true, head);
  category->setObjectName(QStringLiteral("ticket-detail-category"));
  flow->addWidget(category);
  const TicketStatusLabel status = ticketStatusLabel(ticket.status, texts);
  auto* statusChip = new StatusChip(status.label, status.tone, {}, true, head);
  statusChip->setObjectName(QStringLiteral("ticket-detail-status"));
  flow->addWidget(statusChip);
  if (ticket.createdAt) {
    auto* sent = new PlainLabel(texts.text(requests_texts::sentPrefix) + formatDateTimeShort(*ticket.createdAt),
                                appFont(13), palette::mutedText, head);
    sent->setObjectName(QStringLiteral("ticket-detail-sent"));
    flow->addWidget(sent);
  }
  column->addWidget(head);
  if (!ticket.body.isEmpty()) {
    column->addWidget(
        new PlainLabel(texts.text(requests_texts::yourDescription), appFont(13, 700), palette::mutedText, content));
    auto* body = new PlainLabel(ticket.body, appFont(14), palette::text, content);
    body->setObjectName(QStringLiteral("ticket-detail-body"));
    body->setWordWrap(true);
    column->addWidget(body);
  }
  // Tested here because the box itself would be built for an undecided ticket too, in the tone of
  // a rejection.
  if (showsTicketDecision(ticket)) column->addWidget(new TicketDecisionBox(ticket, content));
  setContent(content);

  auto* close = new SecondaryButton(texts.text(requests_texts::close));
  close->setObjectName(QStringLiteral("ticket-detail-close"));
  close->setOnPressed([this] {
    if (route_) route_->pop(false);
  });
  QList<QWidget*> actions{close};
  // A request without an id cannot be named in a request path: it offers no withdrawal.
  if (ticket.status == QLatin1String("PENDING") && !ticket.id.isEmpty()) {
    auto* cancel = new PrimaryButton(texts.text(requests_texts::cancelRequest));
    cancel->setObjectName(QStringLiteral("ticket-detail-cancel"));
    cancel->setBackground(QColor::fromRgb(palette::dangerText));
    // True only reports the wish to withdraw: the question and the request come after this dialog
    // has returned its value.
    cancel->setOnPressed([this] {
      if (route_) route_->pop(true);
    });
    actions << cancel;
  }
  setActions(actions);
}

QCoro::Task<> openTicketDetail(QWidget* page, Ticket ticket) {
  const QPointer<QWidget> guard(page);
  // The builder has its own copy of the ticket, so the move into confirmCancelTicket further down
  // leaves it alone.
  const ModalBuilder builder = [guard, ticket](ModalRoute* route) -> QWidget* {
    return new TicketDetailDialog(route, ticket, guard);
  };
  QCoro::Task<std::optional<bool>> showing = showAppDialog<bool>(page, builder, true);
  const std::optional<bool> cancel = co_await std::move(showing);
  // Ends on Close, on a dialog closed without a value, and when the page has gone.
  if (!cancel.value_or(false) || !guard) co_return;
  co_await confirmCancelTicket(guard, std::move(ticket));
}

QCoro::Task<> confirmCancelTicket(QWidget* page, Ticket ticket) {
  const QPointer<QWidget> guard(page);
  QCoro::Task<std::optional<bool>> asking = showAppDialog<bool>(page, buildCancelTicketDialog, false);
  const std::optional<bool> yes = co_await std::move(asking);
  if (!yes.value_or(false) || !guard) co_return;
  platform::ProviderContainer* container = platform::providerContainerOf(guard);
  if (!container) co_return;
  // The shared pointer in this frame keeps the actions alive until the request is over.
  const std::shared_ptr<TicketActions> actions = container->read(ticketActionsProvider);
  // The failure comes back as a value because C++ allows no co_await inside a catch block, and the
  // failure dialog below has to be awaited. On success cancelTicket has already asked for the list
  // reload.
  const auto attempted = co_await platform::attempt(actions->cancelTicket(ticket.id));
  const std::exception_ptr failure = attempted.failure();
  // The page may have closed during the request: a withdrawal that went through stands, but no
  // result is shown.
  if (!guard) co_return;
  if (!failure) {
    co_await showResultDialog(guard, true);
  } else {
    co_await showResultDialog(guard, false, errorMessage(failure, l10nOf(guard)));
  }
}

}  // namespace corvel
