#pragma once
// The section refresh that the refresh buttons run: invalidate the providers of every data group,
// then await the caller's extra refresh when one is given. The kit only declares the refresh
// (refreshDataGroupsProvider); the data-groups code binds it in its list of overrides. In a
// container without it, or for a view outside any provider scope, the refresh only awaits the
// extra callback.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <functional>

class QWidget;

namespace corvel {

// A caller's extra refresh, awaited after the invalidation (a named function or a lambda without
// captures that returns a task).
using ExtraRefresh = std::function<QCoro::Task<void>()>;

// What refreshDataGroups runs; empty until bound.
using RefreshDataGroupsFunction = std::function<QCoro::Task<void>(ExtraRefresh extra)>;
extern const platform::Provider<RefreshDataGroupsFunction> refreshDataGroupsProvider;

// Runs the refresh of the container of `view`'s provider scope. Fails with what the refresh fails
// with.
[[nodiscard]] QCoro::Task<void> refreshDataGroups(const QWidget* view, ExtraRefresh extra = {});

}  // namespace corvel
