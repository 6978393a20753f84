#pragma once
// The signed-in staff member's task board, kept for the session and loaded again on every change
// of the staff member; with nobody signed in it is the empty board, without a request.

#include "app/features/requests/assigned_task.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>

namespace corvel {

[[nodiscard]] QCoro::Task<TaskBoard> loadTaskBoard(platform::Ref ref);
extern const platform::FutureProvider<TaskBoard> taskBoardProvider;

}  // namespace corvel
