/*
 * Builds the two repositories over the shared API client and hands them out as pointers to their
 * base types, so code that uses the providers does not depend on the HTTP classes.
 */
#include "app/features/requests/requests_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/requests/task_repository.h"
#include "app/features/requests/ticket_repository.h"

namespace corvel {

std::shared_ptr<TaskRepository> buildTaskRepository(platform::Ref ref) {
  // The client is dereferenced unchecked, so apiClientProvider must never yield null.
  return std::make_shared<HttpTaskRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider{
    buildTaskRepository, {.name = QStringLiteral("taskRepositoryProvider")}};

std::shared_ptr<TicketRepository> buildTicketRepository(platform::Ref ref) {
  return std::make_shared<HttpTicketRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<TicketRepository>> ticketRepositoryProvider{
    buildTicketRepository, {.name = QStringLiteral("ticketRepositoryProvider")}};

}  // namespace corvel
