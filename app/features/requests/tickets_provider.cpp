/*
 * Loads the requests through the repository that ticketRepositoryProvider supplies and offers them
 * as ticketsProvider.
 */
#include "app/features/requests/tickets_provider.h"

#include "app/core/session_scope/keep_for_session.h"
#include "app/features/requests/requests_providers.h"
#include "app/features/requests/ticket_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<Ticket>> loadTickets(platform::Ref ref) {
  // Asked for before the fetch suspends, because the provider is declared with autoDispose.
  keepForSession(ref, ticketsProvider);
  // The local shared_ptr keeps the repository alive while the reply is awaited.
  const std::shared_ptr<TicketRepository> repository = ref.read(ticketRepositoryProvider);
  co_return co_await repository->fetchTickets();
}

const platform::FutureProvider<QList<Ticket>> ticketsProvider{
    loadTickets, {.name = QStringLiteral("ticketsProvider"), .autoDispose = true}};

}  // namespace corvel
