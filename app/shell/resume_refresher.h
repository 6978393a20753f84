#pragma once
// Refreshes every data group when the app comes back to the front, at most once per 30 s: the
// view around the shell, which shows its child unchanged. The 30 s start when it is first shown
// (that resume refreshes nothing) and again at each refresh that runs; "now" is the app clock.

#include "app/ui/pass_through_view.h"

#include <QDateTime>
#include <chrono>
#include <optional>

namespace corvel {

inline constexpr std::chrono::seconds resumeRefreshInterval{30};

// The resume refresher's memory: the time of the last accepted start.
class RefreshThrottle {
 public:
  explicit RefreshThrottle(std::chrono::milliseconds minimumInterval = resumeRefreshInterval)
      : minimumInterval_(minimumInterval) {}

  // False while less than the interval passed since the last accepted start; otherwise `now`
  // becomes the last start and the answer is true.
  bool tryStart(const QDateTime& now);

 private:
  std::chrono::milliseconds minimumInterval_;
  std::optional<QDateTime> last_;
};

class ResumeRefresher final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onResumed();

  RefreshThrottle throttle_;
  bool listening_ = false;
};

}  // namespace corvel
