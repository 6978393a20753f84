#pragma once
// The signed-in staff member's requests to the manager, kept for the session.

#include "app/features/requests/ticket.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>

namespace corvel {

[[nodiscard]] QCoro::Task<QList<Ticket>> loadTickets(platform::Ref ref);
extern const platform::FutureProvider<QList<Ticket>> ticketsProvider;

}  // namespace corvel
