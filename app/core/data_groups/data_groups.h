#pragma once
// The members of each data group: the providers that hold a group's data and reload when a write
// makes it stale. The table's names and order are fixed here; each feature binds its providers
// to their places from its init function, which main calls. A place whose provider has not been
// bound yet is skipped.

#include "app/core/data_groups/nhom_du_lieu.h"
#include "platform/reactive/any_provider.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace corvel {

// All 13 groups, in index order.
QList<NhomDuLieu> allDataGroups();

// The names of the group's members, in their order.
QStringList dataGroupMemberNames(NhomDuLieu group);

// Binds a provider (or a whole family) to its place, the one of its name. Throws std::logic_error
// for a provider whose name is in no group. Binding again replaces the earlier binding.
void bindDataGroupProvider(const platform::AnyProvider& provider);
// Leaves the provider's place unbound again (a test that bound a stand-in provider).
void unbindDataGroupProvider(const platform::AnyProvider& provider);

// The bound members of the group, in table order.
QList<platform::AnyProvider> providersForGroup(NhomDuLieu group);

// Calls `invalidate` once for each member of the groups, in the order of the groups and then of
// their members; a provider that two groups share is called once.
using InvalidateProvider = std::function<void(const platform::AnyProvider&)>;
void invalidateGroups(const InvalidateProvider& invalidate, const QList<NhomDuLieu>& groups);

}  // namespace corvel
