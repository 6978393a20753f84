/*
 * Shows a short message over a window that fades in, stays a while and fades out again.
 * showToast() makes the widget a child of the host's window and hands it to the host. One timeline
 * then drives the delay, the fade-in and the hold through onTimeline(), and its end calls close(),
 * which starts the separate fade-out. While the toast is partly transparent it paints a picture of
 * the bar; at full opacity the real bar widget is shown instead.
 */
#include "app/ui/overlay/toast.h"

#include "app/ui/overlay/info_bar.h"

#include <QEasingCurve>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>

namespace corvel {

namespace {

// The toast's fade: the theme's ease-in-out (cubic 0.42, 0, 0.58, 1).
qreal fadeCurve(qreal t) {
  // Built once, on the first call. The segment ends at (1, 1), as a complete bezier easing curve
  // must.
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

}  // namespace

Toast::Toast(const QString& message, bool success, const OverlayHost::Timings& timings, QWidget* parent)
    : QWidget(parent), timings_(timings) {
  setObjectName(QStringLiteral("toast"));
  setAttribute(Qt::WA_TranslucentBackground);
  bar_ = new InfoBar(success ? InfoBarSeverity::success : InfoBarSeverity::error, this);
  bar_->setObjectName(QStringLiteral("toast-bar"));
  bar_->setTitle(message);
  bar_->setIconVisible(true);
  bar_->setShortLayout(true);
  bar_->setOnClose([this] { close(); });
  bar_->hide();

  const int delay = static_cast<int>(timings_.toastDelay.count());
  const int fade = static_cast<int>(timings_.toastFade.count());
  const int hold = static_cast<int>(timings_.toastHold.count());
  // Value and duration are the same number, so with the default linear easing the value is the
  // elapsed time in milliseconds: 250 + 250 + 3000 runs from 0 to 3500. The floor of 1 keeps a
  // real duration when the timings are zero.
  timeline_ = new QVariantAnimation(this);
  timeline_->setStartValue(0);
  timeline_->setEndValue(std::max(delay + fade + hold, 1));
  timeline_->setDuration(std::max(delay + fade + hold, 1));
  connect(timeline_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { onTimeline(v.toInt()); });
  connect(timeline_, &QAbstractAnimation::finished, this, &Toast::close);

  fadeOut_ = new QVariantAnimation(this);
  fadeOut_->setStartValue(1.0);
  fadeOut_->setEndValue(0.0);
  fadeOut_->setDuration(std::max(fade, 1));
  connect(fadeOut_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    opacity_ = v.toReal();
    update();
  });
  connect(fadeOut_, &QAbstractAnimation::finished, this, [this] {
    removed_ = true;
    opacity_ = 0;
    hide();
    // Deferred, because this runs inside a signal of fadeOut_, which is a child of the toast.
    deleteLater();
  });
  timeline_->start();
}

Toast::Phase Toast::phase() const {
  if (removed_) return Phase::removed;
  if (closing_) return Phase::closing;
  const int t = timeline_->currentTime();
  const int delay = static_cast<int>(timings_.toastDelay.count());
  const int fade = static_cast<int>(timings_.toastFade.count());
  if (t < delay) return Phase::empty;
  if (t < delay + fade) return Phase::fadingIn;
  return Phase::visible;
}

qreal Toast::barOpacity() const { return opacity_; }

// Turns elapsed time into opacity. With a delay and fade of 250, 375 ms is halfway through the
// fade and gives 0.5; with a fade of 0 the opacity jumps to 1 after the delay and the division is
// not reached.
void Toast::onTimeline(int msecs) {
  if (closing_) return;
  const int delay = static_cast<int>(timings_.toastDelay.count());
  const int fade = static_cast<int>(timings_.toastFade.count());
  if (msecs < delay) {
    opacity_ = 0;
  } else if (fade <= 0 || msecs >= delay + fade) {
    opacity_ = 1;
  } else {
    opacity_ = fadeCurve(static_cast<qreal>(msecs - delay) / fade);
  }
  showLive(opacity_ >= 1);
  update();
}

void Toast::showLive(bool live) {
  if (live == bar_->isVisible()) return;
  if (live) {
    // Dropped so that the next fade takes a fresh picture of the bar.
    snapshot_ = QPixmap();
    bar_->show();
  } else {
    if (bar_->layout()) bar_->layout()->activate();
    snapshot_ = bar_->grab();
    bar_->hide();
  }
}

void Toast::close() {
  if (closing_ || removed_) return;
  // Set before anything else, so that later timeline values and further calls are ignored.
  closing_ = true;
  timeline_->stop();
  if (opacity_ <= 0) {
    removed_ = true;
    hide();
    deleteLater();
    return;
  }
  showLive(false);
  // Starts from the opacity reached so far: a toast closed at 0.4 fades from 0.4 without a jump.
  fadeOut_->setStartValue(opacity_);
  fadeOut_->start();
  update();
}

void Toast::place(const QRect& area) {
  const int maxBarWidth = std::max(area.width() - 2 * sidePadding, 0);
  QSize hint = bar_->sizeHint();
  const int width = std::min(hint.width(), maxBarWidth);
  const int height = bar_->hasHeightForWidth() ? bar_->heightForWidth(width) : hint.height();
  const int margin = elevation;
  // bottom() is the last row inside the rectangle, hence the + 1. In an 800 x 600 area at the
  // origin, a 300 x 48 bar lands at (250, 528), and the widget reaches 8 px further on each side
  // for the shadow.
  const QRect barRect(area.left() + (area.width() - width) / 2, area.bottom() + 1 - verticalPadding - height, width,
                      height);
  setGeometry(barRect.adjusted(-margin, -margin, margin, margin));
  bar_->setGeometry(margin, margin, width, height);
  if (!bar_->isVisible() && !snapshot_.isNull()) {
    if (bar_->layout()) bar_->layout()->activate();
    // The old picture may have the wrong size after a move to a new area.
    snapshot_ = bar_->grab();
  }
}

void Toast::paintEvent(QPaintEvent*) {
  if (opacity_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  // Elevation: a soft shadow a little below the bar.
  const QRectF bar = QRectF(bar_->geometry());
  p.setPen(Qt::NoPen);
  // Eight faint layers overlap, so the shadow is darkest next to the bar and thins out to 6 px.
  for (int i = elevation; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 6));
    const qreal grow = i * 0.75;
    p.drawRoundedRect(bar.adjusted(-grow, -grow + 3, grow, grow + 3), InfoBar::cornerRadius + grow,
                      InfoBar::cornerRadius + grow);
  }
  if (!bar_->isVisible()) {
    // The bar starts hidden, so showLive(false) returns early during the fade-in and the first
    // picture is taken here.
    if (snapshot_.isNull()) {
      if (bar_->layout()) bar_->layout()->activate();
      snapshot_ = bar_->grab();
    }
    p.drawPixmap(bar.topLeft(), snapshot_);
  }
}

Toast* showToast(QWidget* context, const QString& message, bool success) {
  OverlayHost* host = OverlayHost::of(context);
  // Callers must expect null when there is no host or window.
  if (!host || !host->window()) return nullptr;
  auto* toast = new Toast(message, success, host->timings(), host->window());
  host->addToast(toast);
  return toast;
}

}  // namespace corvel
