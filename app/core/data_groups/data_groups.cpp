/*
 * Links each data group to the providers to reload, through two tables: fixed member names per
 * group, and a process-wide map from name to bound provider. Features fill the map by binding;
 * providersForGroup looks each name up there, and invalidateGroups walks the result for several
 * groups. Because the link is the provider's name, renaming a provider without changing the name
 * table makes its binding throw.
 */
#include "app/core/data_groups/data_groups.h"

#include <QHash>
#include <QSet>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace corvel {
namespace {

// Counted from the last enumerator, quan, at position 12, which gives 13; a value added after it
// would not be counted.
constexpr std::size_t groupCount = static_cast<std::size_t>(NhomDuLieu::quan) + 1;

// The members of each group, in index order of the groups.
const std::array<std::vector<const char*>, groupCount>& memberNames() {
  // Each list belongs to the enumerator at the same position, so the fifth serves don (index 4).
  // Reordering either side alone would attach providers to the wrong groups, and a missing list
  // would compile as an empty one at the end.
  static const std::array<std::vector<const char*>, groupCount> names{{
      {"attendanceStatusProvider", "attendanceHistoryProvider", "homeTodayShiftProvider", "upcomingAssignmentsProvider",
       "weekAssignmentsProvider", "nextShiftsProvider"},
      {"leaveBalancesProvider", "leaveRequestsProvider"},
      {"taskBoardProvider"},
      {"deliveriesProvider"},
      {"liveOrdersProvider", "ordersInRangeProvider", "orderDetailProvider", "homeOrdersTodayProvider",
       "orderPaymentsProvider"},
      {"tablesStatusProvider", "sessionOrdersProvider"},
      {"inventoryItemsProvider"},
      {"menuCategoriesProvider", "dishesProvider", "optionGroupsProvider", "dishOptionGroupsProvider",
       "dishRecipeProvider", "optionRecipeProvider"},
      {"ticketsProvider"},
      {"employeeRecordProvider", "platformAccountProvider", "workplacesProvider", "deletionRequestProvider"},
      {"reviewsProvider", "customerRatingsProvider", "myDishRatingsProvider", "kitchenDishRatingsProvider",
       "averageReviewScoreProvider", "performanceResultsProvider"},
      {"payslipsProvider"},
      {"acceptingOrdersProvider"},
  }};
  return names;
}

// A function-local static exists from the first call, so binding does not depend on the
// initialization order of other source files.
QHash<QString, platform::AnyProvider>& bindings() {
  static QHash<QString, platform::AnyProvider> bound;
  return bound;
}

bool isMemberName(const QString& name) {
  for (const auto& group : memberNames()) {
    for (const char* member : group) {
      if (name == QLatin1String(member)) return true;
    }
  }
  return false;
}

void requireMember(const QString& name) {
  if (!isMemberName(name)) throw std::logic_error("no data group has a member \"" + name.toStdString() + "\"");
}

}  // namespace

QList<NhomDuLieu> allDataGroups() {
  QList<NhomDuLieu> groups;
  for (std::size_t i = 0; i < groupCount; ++i) groups.push_back(static_cast<NhomDuLieu>(i));
  return groups;
}

QStringList dataGroupMemberNames(NhomDuLieu group) {
  QStringList names;
  for (const char* name : memberNames()[static_cast<std::size_t>(group)]) names.push_back(QString::fromLatin1(name));
  return names;
}

void bindDataGroupProvider(const platform::AnyProvider& provider) {
  requireMember(provider.name());
  bindings().insert(provider.name(), provider);
}

// Removal goes by name alone, so it clears whichever provider currently holds the place; an empty
// place is left as it is.
void unbindDataGroupProvider(const platform::AnyProvider& provider) {
  requireMember(provider.name());
  bindings().remove(provider.name());
}

// With only "dishesProvider" bound, thucDon yields a list of one.
QList<platform::AnyProvider> providersForGroup(NhomDuLieu group) {
  QList<platform::AnyProvider> providers;
  for (const char* name : memberNames()[static_cast<std::size_t>(group)]) {
    const auto bound = bindings().constFind(QString::fromLatin1(name));
    if (bound != bindings().constEnd()) providers.push_back(*bound);
  }
  return providers;
}

void invalidateGroups(const InvalidateProvider& invalidate, const QList<NhomDuLieu>& groups) {
  // Shared by all the groups of the call, so a group listed twice does not reload its providers
  // twice.
  QSet<platform::AnyProvider> done;
  for (const NhomDuLieu group : groups) {
    for (const platform::AnyProvider& provider : providersForGroup(group)) {
      if (done.contains(provider)) continue;
      done.insert(provider);
      invalidate(provider);
    }
  }
}

}  // namespace corvel
