/*
 * Wraps the two ticket writes so that each success is followed by a reload of ticketsProvider. The
 * provider at the end builds the object from the ticket repository and the container it is read
 * in. A write that throws leaves its coroutine at the await, so the refresh below it is not
 * reached.
 */
#include "app/features/requests/ticket_actions.h"

#include "app/features/requests/requests_providers.h"
#include "app/features/requests/ticket_repository.h"
#include "app/features/requests/tickets_provider.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>

namespace corvel {
namespace {

std::shared_ptr<TicketActions> buildTicketActions(platform::Ref ref) {
  // The container goes in as a plain pointer and is kept as a QPointer, which turns null when the
  // container is destroyed.
  return std::make_shared<TicketActions>(ref.watch(ticketRepositoryProvider), &ref.container());
}

}  // namespace

TicketActions::TicketActions(std::shared_ptr<TicketRepository> repository,
                             QPointer<platform::ProviderContainer> container)
    : repository_(std::move(repository)), container_(std::move(container)) {}

// Each holds the repository and the container in its own frame: nothing of this object is touched
// after the first suspension.
QCoro::Task<> TicketActions::createTicket(QString category, QString title, QString body, QString clientRequestId) {
  const QPointer<platform::ProviderContainer> container = container_;
  const std::shared_ptr<TicketRepository> repository = repository_;
  (void)co_await repository->createTicket(std::move(category), std::move(title), std::move(body),
                                          std::move(clientRequestId));
  if (container) container->refresh(ticketsProvider);
}

QCoro::Task<> TicketActions::cancelTicket(QString ticketId) {
  const QPointer<platform::ProviderContainer> container = container_;
  const std::shared_ptr<TicketRepository> repository = repository_;
  co_await repository->cancelTicket(std::move(ticketId));
  // Reached only when the request did not throw. The caller's await ends after this line, so the
  // reload has been asked for before the caller can report success.
  if (container) container->refresh(ticketsProvider);
}

const platform::Provider<std::shared_ptr<TicketActions>> ticketActionsProvider{
    buildTicketActions, {.name = QStringLiteral("ticketActionsProvider")}};

}  // namespace corvel
