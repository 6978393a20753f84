/*
 * Turns a downward drag at the top of a scroll view into a refresh. The event filter watches the
 * viewport's mouse events and keeps the press point and pull distance, placeIndicator draws from
 * that state, and a release past the trigger starts the refresh coroutine. refreshing_ blocks new
 * pulls and holds the indicator in place until the coroutine ends.
 */
#include "app/ui/states/refreshable_scroll.h"

#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"
#include "app/ui/scroll/drag_scroll_area.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

namespace {

// DragScrollArea's cancel of a press arrives at (-1e6, -1e6).
constexpr qreal cancelledReleaseBelow = -1e5;

// The indicator: a white disc with a shadow line and the ring.
class PullIndicator final : public QWidget {
 public:
  explicit PullIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("refresh-indicator"));
    setFixedSize(RefreshableScroll::indicatorSize, RefreshableScroll::indicatorSize);
    // The disc lies over the view, so mouse events must pass through it to reach the content
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
    p.setBrush(QColor::fromRgb(palette::surface));
    // The half-pixel inset keeps the 1 px outline within the widget instead of being cut off at
    // its edge.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

}  // namespace

RefreshableScroll::RefreshableScroll(QAbstractScrollArea* view, ExtraRefresh extra, QWidget* parent, RefreshScope scope)
    : QWidget(parent), extra_(std::move(extra)), scope_(scope) {
  setObjectName(QStringLiteral("refreshable-scroll"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  drag_ = new DragScrollArea(view, this);
  layout->addWidget(drag_);
  view->viewport()->installEventFilter(this);

  indicator_ = new PullIndicator(this);
  auto* ring = new ProgressRing(indicatorSize - 14, strokeWidth, indicator_);
  ring->setColor(QColor::fromRgb(palette::accent));
  // The ring is 36 - 14 = 22 px wide, so an offset of 7 centres it in the disc.
  ring->move(7, 7);
  ring_ = ring;
  indicator_->hide();
}

QAbstractScrollArea* RefreshableScroll::view() const { return drag_->view(); }

QWidget* RefreshableScroll::indicator() const { return indicator_; }

// A quarter of the viewport's height but at least 40: a height of 600 needs a pull of 150, a
// height of 100 needs 40.
qreal RefreshableScroll::triggerDistance() const {
  return std::max<qreal>(displacement, view()->viewport()->height() * 0.25);
}

bool RefreshableScroll::atTop() const {
  const QScrollBar* bar = view()->verticalScrollBar();
  return !bar || bar->value() <= bar->minimum();
}

// Returns false on every path, so the view and its drag handling still get each event.
bool RefreshableScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view()->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a press at the top edge outside a refresh sets pressAt_; without it the moves and
      // release that follow are ignored.
      if (mouse->button() == Qt::LeftButton && !refreshing_ && atTop()) pressAt_ = mouse->globalPosition();
      break;
    }
    case QEvent::MouseMove: {
      if (!pressAt_) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A pull that loses the button or leaves the top edge is over, and it takes a new press to
      // start another.
      if (!(mouse->buttons() & Qt::LeftButton) || !atTop()) {
        pressAt_.reset();
        pull_ = 0;
        placeIndicator();
        break;
      }
      pull_ = std::max<qreal>(0, mouse->globalPosition().y() - pressAt_->y());
      placeIndicator();
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (!pressAt_) break;
      // The drag area cancels the press it turned into a drag with a release far outside the
      // window; the pull goes on until the real release.
      if (static_cast<QMouseEvent*>(event)->globalPosition().x() < cancelledReleaseBelow) break;
      pressAt_.reset();
      // Read before pull_ is cleared. A pull exactly at the trigger distance counts.
      const bool armed = pull_ >= triggerDistance();
      pull_ = 0;
      if (armed) {
        // The coroutine runs at once up to its first suspension, so refreshing_ is normally
        // already set when placeIndicator is called below, and the indicator stays up.
        platform::spawn(refresh(), QStringLiteral("[ui] "));
      }
      placeIndicator();
      break;
    }
    default: break;
  }
  return false;
}

QCoro::Task<> RefreshableScroll::refresh() {
  if (refreshing_) co_return;
  // The widget can be destroyed during the await, so members are touched afterwards only if this
  // pointer still holds. The callback is copied into the coroutine for the same reason.
  const QPointer<RefreshableScroll> self(this);
  refreshing_ = true;
  placeIndicator();
  Q_EMIT refreshStarted();
  ExtraRefresh extra = extra_;
  std::exception_ptr failure;
  try {
    co_await refreshInScope(platform::providerContainerOf(this), extra, scope_);
  } catch (...) {
    // Held back so that a failed refresh also clears the flag and emits refreshFinished before the
    // error goes on to whoever awaits the task.
    failure = std::current_exception();
  }
  if (self) {
    refreshing_ = false;
    placeIndicator();
    Q_EMIT refreshFinished();
  }
  if (failure) std::rethrow_exception(failure);
}

void RefreshableScroll::placeIndicator() {
  // Scales the pull so that the trigger distance maps to 40 px: with a trigger of 150, a pull of
  // 75 puts the disc's centre at 20 and its top at 2. Longer pulls stay at 40, where the refresh
  // also holds it.
  const qreal distance =
      refreshing_ ? displacement
                  : std::min<qreal>(pull_, triggerDistance()) * displacement / std::max<qreal>(triggerDistance(), 1);
  const bool shown = refreshing_ || pull_ > 0;
  indicator_->setVisible(shown);
  ring_->setVisible(shown);
  if (!shown) return;
  indicator_->move((width() - indicator_->width()) / 2, static_cast<int>(distance) - indicator_->height() / 2);
  indicator_->raise();
}

// The indicator is centred by width and its pull is scaled by the view's height, so both need
// working out again.
void RefreshableScroll::resizeEvent(QResizeEvent*) { placeIndicator(); }

}  // namespace corvel
