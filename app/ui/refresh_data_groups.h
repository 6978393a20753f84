#pragma once
// The section refresh that the refresh buttons run: invalidate the providers of every data group,
// then await the caller's extra refresh when one is given. The data-groups code installs the real
// refresh at start-up; until then the refresh only awaits the extra callback.

#include <QCoroTask>
#include <functional>

namespace corvel {

// A caller's extra refresh, awaited after the invalidation (a named function or a lambda without
// captures that returns a task).
using ExtraRefresh = std::function<QCoro::Task<void>()>;

// What refreshDataGroups runs.
using RefreshDataGroupsFunction = std::function<QCoro::Task<void>(ExtraRefresh extra)>;

// Installs the refresh; an empty function goes back to the default.
void setRefreshDataGroupsFunction(RefreshDataGroupsFunction function);

// Runs the installed refresh. Fails with what the refresh fails with.
QCoro::Task<void> refreshDataGroups(ExtraRefresh extra = {});

}  // namespace corvel
