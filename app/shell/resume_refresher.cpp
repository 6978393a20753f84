/*
 * Sends resumes of the app through a throttle and, when one is accepted, refreshes every provider
 * of all data groups.
 */
#include "app/shell/resume_refresher.h"

#include "app/core/data_groups/data_groups.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/core/startup/app_clock.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

bool RefreshThrottle::tryStart(const QDateTime& now) {
  // Exactly 30 s is enough. If the clock was set back, the difference is negative and the start is
  // refused as well.
  if (last_ && last_->msecsTo(now) < minimumInterval_.count()) return false;
  last_ = now;
  return true;
}

void ResumeRefresher::showEvent(QShowEvent* event) {
  PassThroughView::showEvent(event);
  // Show events repeat; without this guard each would add another source and connection.
  if (listening_) return;
  listening_ = true;
  // The answer is ignored: the call just starts the first interval.
  throttle_.tryStart(appClock());
  connect(new AppResumedSource(this), &AppResumedSource::resumed, this, &ResumeRefresher::onResumed);
}

void ResumeRefresher::onResumed() {
  if (!throttle_.tryStart(appClock())) return;
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  if (!container) return;
  invalidateGroups([container](const platform::AnyProvider& provider) { container->refresh(provider); },
                   allDataGroups());
}

}  // namespace corvel
