/*
 * Shows the requests as a list, a spinner or an error card, according to the state of
 * ticketsProvider. The constructor builds the page and calls updateView, which watches the
 * provider; the consumer then calls updateView again on changes. The list stays in place and is
 * hidden when there is no value, while state_ holds the spinner or the error card. User actions
 * start as spawned coroutines, and the callbacks check a QPointer in case the screen is gone.
 */
#include "app/features/requests/tickets_screen.h"

#include "app/core/errors/error_message.h"
#include "app/ui/scroll/scrolling_page.h"
#include "app/features/requests/new_ticket_dialog.h"
#include "app/features/requests/ticket_actions.h"
#include "app/features/requests/ticket_detail_dialog.h"
#include "app/features/requests/ticket_list.h"
#include "app/features/requests/tickets_error_view.h"
#include "app/features/requests/tickets_header.h"
#include "app/features/requests/tickets_loading_view.h"
#include "app/features/requests/tickets_provider.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/refresh_data_groups.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QVBoxLayout>

namespace corvel {
namespace {

const QString ticketsScreenTag = QStringLiteral("[yeu-cau] ");

QCoro::Task<> waitForTickets(QPointer<platform::ProviderContainer> container) {
  // The container is null when the screen was already gone as the refresh began; there is then
  // nothing to wait for.
  if (!container) co_return;
  (void)co_await container->future(ticketsProvider);
}

QCoro::Task<> sendNewTicket(QPointer<platform::ProviderContainer> container, QString category, QString title,
                            QString body, QString requestId) {
  if (!container) co_return;
  // Held here so that the actions outlive the wait for the reply.
  const std::shared_ptr<TicketActions> actions = container->read(ticketActionsProvider);
  co_await actions->createTicket(std::move(category), std::move(title), std::move(body), std::move(requestId));
}

}  // namespace

TicketsScreen::TicketsScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tickets-screen"));
  const QPointer<TicketsScreen> self(this);
  const ScrollingPage page = makeScrollingPage(this, [self]() -> QCoro::Task<void> {
    return waitForTickets(self ? &self->consumer_.container() : nullptr);
  });
  // The bottom margin adds the bar's inset to the usual 16: an inset of 56 gives 72, so the last
  // tile can scroll clear of the bar.
  auto* column = makeColumn(page.content, 16, QMargins(16, 16, 16, bottomBarInset(this) + 16));
  header_ = new TicketsHeader(
      [self] {
        if (self) platform::spawn(refreshDataGroups(&self->consumer_.container()), ticketsScreenTag);
      },
      [self] {
        if (!self) return;
        const QPointer<platform::ProviderContainer> container(&self->consumer_.container());
        // Captures the container and not the screen, so sending depends only on the container
        // still being there.
        const TicketSubmit submit = [container](QString category, QString title, QString body, QString requestId) {
          return sendNewTicket(container, std::move(category), std::move(title), std::move(body),
                               std::move(requestId));
        };
        platform::spawn(openNewTicketDialog(self, submit), ticketsScreenTag);
      },
      page.content);
  column->addWidget(header_);
  QVBoxLayout* body = makeColumn(nullptr);
  list_ = new TicketList(
      [self](const Ticket& ticket) {
        // openTicketDetail takes its Ticket by value, so the dialog keeps its own copy even if the
        // tile is given another request or deleted meanwhile.
        if (self) platform::spawn(openTicketDetail(self, ticket), ticketsScreenTag);
      },
      page.content);
  body->addWidget(list_);
  column->addLayout(body);
  // Has to come before updateView, which uses state_ without checking it.
  state_.emplace(body);
  column->addStretch(1);
  updateView();
}

void TicketsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Goes by the window's width, not this widget's: 600 shows the line under the title, 599 hides
  // it.
  header_->setWide(screenWidth(this) >= wideFrom);
}

void TicketsScreen::updateView() {
  // Repeated here because the constructor calls this before any resize event has come.
  header_->setWide(screenWidth(this) >= wideFrom);
  const platform::AsyncValue<QList<Ticket>> value = consumer_.watch(ticketsProvider);
  // Tested before loading and error, so a value that is still held during a reload keeps the list
  // on screen.
  if (value.hasValue()) {
    state_->show(nullptr, QString());
    list_->show();
    list_->showTickets(value.value());
    return;
  }
  list_->hide();
  // An error that is being loaded again counts as loading, so a retry shows the spinner in place
  // of the old message.
  if (value.hasError() && !value.isLoading()) {
    const QString message = errorMessage(value.error(), l10nOf(this));
    const QPointer<TicketsScreen> self(this);
    state_->show(new TicketsErrorView(
                  message,
                  [self] {
                    // Only marks the value as out of date; the view follows through the watch in
                    // updateView.
                    if (self) self->consumer_.invalidate(ticketsProvider);
                  },
                  this),
              QStringLiteral("error:") + message);
    return;
  }
  state_->show(new TicketsLoadingView(this), QStringLiteral("loading"));
}

}  // namespace corvel
