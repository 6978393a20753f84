/*
 * Gathers stale groups in a pending list and reloads their providers from a single zero-delay
 * timer. markDirty fills the list, and flushDataGroups empties it through invalidateGroups.
 */
#include "app/core/data_groups/data_group_refresher.h"

#include "platform/reactive/provider_container.h"

#include <chrono>

namespace corvel {

DataGroupRefresher::DataGroupRefresher(InvalidateProvider invalidate, platform::Scheduler& scheduler)
    : invalidate_(std::move(invalidate)), scheduler_(scheduler) {}

void DataGroupRefresher::markDirty(const QList<NhomDuLieu>& groups) {
  for (const NhomDuLieu group : groups) {
    if (!pending_.contains(group)) pending_.push_back(group);
  }
  // An active timer will also pick up the groups just added, so a second one is not needed.
  if (pending_.isEmpty() || flushTimer_.isActive()) return;
  flushTimer_ = scheduler_.singleShot(std::chrono::milliseconds(0), [this] { flushDataGroups(); });
}

void DataGroupRefresher::flushDataGroups() {
  flushTimer_.cancel();
  // The list is emptied before any provider reloads, so a group marked during the reload is kept
  // for a new flush.
  const QList<NhomDuLieu> groups = std::exchange(pending_, {});
  invalidateGroups(invalidate_, groups);
}

void DataGroupRefresher::cancel() {
  flushTimer_.cancel();
  pending_.clear();
}

std::shared_ptr<DataGroupRefresher> buildDataGroupRefresher(platform::Ref ref) {
  auto refresher = std::make_shared<DataGroupRefresher>(
      [ref](const platform::AnyProvider& provider) {
        if (ref.mounted()) ref.refresh(provider);
      },
      platform::systemScheduler());
  // The weak pointer keeps the dispose callback from extending the refresher's life.
  ref.onDispose([weak = std::weak_ptr<DataGroupRefresher>(refresher)] {
    if (const auto refresher = weak.lock()) refresher->cancel();
  });
  return refresher;
}

const platform::Provider<std::shared_ptr<DataGroupRefresher>> dataGroupRefresherProvider{
    buildDataGroupRefresher, {.name = QStringLiteral("dataGroupRefresherProvider")}};

}  // namespace corvel
