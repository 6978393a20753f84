#pragma once
// Pull to refresh around a scroll view, by touch and by mouse drag (over DragScrollArea). A pull
// that starts while the view is at its top edge draws the indicator down with the pull; released
// past the trigger distance (a quarter of the view's height) it runs the section refresh
// (refreshDataGroups with the extra callback, or only the callback) and the indicator spins, at 40 px from the top,
// until that completes. A second pull while refreshing does nothing.

#include "app/ui/refresh_data_groups.h"

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

class QAbstractScrollArea;

namespace corvel {

class DragScrollArea;
class ProgressRing;

class RefreshableScroll : public QWidget {
  Q_OBJECT
 public:
  static constexpr int displacement = 40;
  static constexpr qreal strokeWidth = 2.5;
  static constexpr int indicatorSize = 36;

  explicit RefreshableScroll(QAbstractScrollArea* view, ExtraRefresh extra = {}, QWidget* parent = nullptr,
                             RefreshScope scope = RefreshScope::allDataGroups);

  QAbstractScrollArea* view() const;
  DragScrollArea* dragArea() const { return drag_; }
  bool isRefreshing() const { return refreshing_; }
  // How far the current pull has gone, in pixels (0 without a pull).
  qreal pullDistance() const { return pull_; }
  // The distance a pull must pass to refresh.
  qreal triggerDistance() const;
  QWidget* indicator() const;

 Q_SIGNALS:
  void refreshStarted();
  void refreshFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<> refresh();
  void placeIndicator();
  bool atTop() const;

  DragScrollArea* drag_;
  ExtraRefresh extra_;
  RefreshScope scope_;
  QWidget* indicator_;
  ProgressRing* ring_;
  std::optional<QPointF> pressAt_;
  qreal pull_ = 0;
  bool refreshing_ = false;
};

}  // namespace corvel
