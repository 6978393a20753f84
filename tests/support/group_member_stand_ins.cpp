/*
 * Keeps a fixed table of providers, one for each name, and a table of load counters with the same
 * indexes. The constructor zeroes the counters and binds the providers to the data groups; the
 * lookups by name turn the name into an index shared by both tables. Providers and counters belong
 * to the program, not to the object, so two objects alive at once would share them.
 */
#include "tests/support/group_member_stand_ins.h"

#include "app/core/data_groups/data_groups.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <array>
#include <chrono>
#include <stdexcept>

namespace corvel::test {
namespace {

constexpr std::array<const char*, 7> standInNames{
    "attendanceStatusProvider", "deliveriesProvider",     "liveOrdersProvider",      "tablesStatusProvider",
    "inventoryItemsProvider",   "employeeRecordProvider", "acceptingOrdersProvider",
};

std::array<int, standInNames.size()> standInLoads{};

QCoro::Task<int> loadStandIn(std::size_t index) {
  // Counted before the suspension, so loads() rises as soon as a load starts. The number is kept
  // locally: two loads that overlap still answer 1 and 2.
  const int load = ++standInLoads[index];
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  co_return load;
}

// The index is a template argument, so the loader lambda needs no capture.
template <std::size_t I>
platform::FutureProvider<int> standIn() {
  return platform::FutureProvider<int>{[](platform::Ref) { return loadStandIn(I); },
                                       {.name = QString::fromLatin1(standInNames[I])}};
}

// Each index must stand at its own position, because provider() and loads() look up by the
// position of the name in standInNames.
const std::array<platform::FutureProvider<int>, standInNames.size()> standInProviders{
    standIn<0>(), standIn<1>(), standIn<2>(), standIn<3>(), standIn<4>(), standIn<5>(), standIn<6>(),
};

std::size_t indexOfStandIn(const QString& name) {
  for (std::size_t i = 0; i < standInNames.size(); ++i) {
    if (name == QLatin1String(standInNames[i])) return i;
  }
  throw std::logic_error("no group member stand-in \"" + name.toStdString() + "\"");
}

}  // namespace

GroupMemberStandIns::GroupMemberStandIns() {
  // Zeroed before binding, so that no load started through a binding is wiped from the count.
  standInLoads.fill(0);
  for (const auto& provider : standInProviders) bindDataGroupProvider(provider);
}

GroupMemberStandIns::~GroupMemberStandIns() {
  for (const auto& provider : standInProviders) unbindDataGroupProvider(provider);
  // A load still waiting on its zero-length timer ends on the next turn of the event loop: take that
  // turn here, so that no load is left suspended when a program's last test ends.
  QCoreApplication::processEvents();
}

QStringList GroupMemberStandIns::names() {
  QStringList all;
  for (const char* name : standInNames) all.push_back(QString::fromLatin1(name));
  return all;
}

const platform::FutureProvider<int>& GroupMemberStandIns::provider(const QString& name) {
  return standInProviders[indexOfStandIn(name)];
}

int GroupMemberStandIns::loads(const QString& name) const { return standInLoads[indexOfStandIn(name)]; }

}  // namespace corvel::test
