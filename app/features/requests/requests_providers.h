#pragma once
// The requests room's repository providers: the tasks and the tickets.

#include "app/features/requests/task_repository.h"
#include "app/features/requests/ticket_repository.h"
#include "platform/reactive/provider.h"

#include <memory>

namespace corvel {

std::shared_ptr<TaskRepository> buildTaskRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider;

std::shared_ptr<TicketRepository> buildTicketRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<TicketRepository>> ticketRepositoryProvider;

}  // namespace corvel
