#pragma once
// Collects the data groups that completed writes made stale and reloads their providers once, on
// the next turn of the event loop: every write completing before the flush timer fires joins the
// same flush, and a provider that several dirty groups share reloads once.

#include "app/core/data_groups/data_groups.h"
#include "app/core/data_groups/nhom_du_lieu.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QList>
#include <memory>

namespace corvel {

class DataGroupRefresher {
 public:
  // `invalidate` reloads one provider; the flush timer runs on `scheduler`, which must outlive
  // the refresher.
  DataGroupRefresher(InvalidateProvider invalidate, platform::Scheduler& scheduler);
  DataGroupRefresher(const DataGroupRefresher&) = delete;
  DataGroupRefresher& operator=(const DataGroupRefresher&) = delete;

  // Adds the groups to the pending ones (each once, in the order first marked) and sets the
  // zero-duration flush timer unless it is set already.
  void markDirty(const QList<NhomDuLieu>& groups);
  // Forgets the timer and invalidates the providers of the pending groups, which it clears.
  void flushDataGroups();
  // Cancels the flush timer and clears the pending groups; nothing is invalidated.
  void cancel();

  const QList<NhomDuLieu>& pending() const { return pending_; }
  bool flushScheduled() const { return flushTimer_.isActive(); }

 private:
  InvalidateProvider invalidate_;
  platform::Scheduler& scheduler_;
  QList<NhomDuLieu> pending_;
  platform::TimerHandle flushTimer_;
};

// The one refresher of the process. It reloads providers (keeping their values visible) through
// this provider's own reference, and only while that reference is mounted; when the provider is
// disposed the refresher's timer is cancelled and its pending groups cleared. Never disposed in
// practice; ApiClient's provider reads it once.
std::shared_ptr<DataGroupRefresher> buildDataGroupRefresher(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<DataGroupRefresher>> dataGroupRefresherProvider;

}  // namespace corvel
