#include "app/ui/states/content_switcher.h"

#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>
#include <algorithm>

namespace corvel {

QPixmap snapshotOf(QWidget* widget) {
  const auto* whole = dynamic_cast<const SelfPainting*>(widget);
  if (!whole) return widget->grab();
  const qreal ratio = widget->devicePixelRatioF();
  QPixmap picture(widget->size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  // Under the widget, as grab() has it: the window's colour.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(widget->rect(), widget->palette().brush(QPalette::Window));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // And the painter a paintEvent starts with.
  p.setFont(widget->font());
  p.setPen(QPen(widget->palette().brush(QPalette::WindowText), 1));
  whole->paintWhole(p);
  return picture;
}

CrossFadeSwitcher::CrossFadeSwitcher(Motion motion, QWidget* parent) : QWidget(parent), motion_(motion) {
  transition_ = new QVariantAnimation(this);
  transition_->setStartValue(0.0);
  transition_->setEndValue(1.0);
  connect(transition_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(transition_, &QAbstractAnimation::finished, this, &CrossFadeSwitcher::finishSwitch);
}

QString CrossFadeSwitcher::currentKey() const { return child_ ? child_->objectName() : QString(); }

bool CrossFadeSwitcher::isSwitching() const { return transition_->state() != QAbstractAnimation::Stopped; }

QRect CrossFadeSwitcher::childRect(const QWidget* child) const {
  if (!child) return {};
  if (motion_.fillWidth) return rect();  // a content block fills the switcher
  const QSize size = child->sizeHint().expandedTo(child->minimumSizeHint()).boundedTo(this->size());
  return QStyle::alignedRect(layoutDirection(), motion_.alignment, size, rect());
}

void CrossFadeSwitcher::setChild(QWidget* child) {
  if (child == child_) return;
  QWidget* old = child_;
  const bool sameKey = old && child && old->objectName() == child->objectName();
  // A switcher that shows nothing of itself (scrolled out of its list, covered) switches at once:
  // nobody would see its snapshots, and a grab() lays out and walks the whole window, so in a long
  // list every unseen switch of a child that is not SelfPainting cost as much as the window holds.
  const bool seen = old && child && !sameKey && isVisible() && !visibleRegion().isEmpty();
  // Whether motion is reduced is looked up through every ancestor: only a switch that shows asks
  // (a first child, as a new row makes it, never does).
  if (seen) {
    inMs_ = static_cast<int>(motionDuration(this, motion_.in).count());
    outMs_ = static_cast<int>(motionDuration(this, motion_.out).count());
  }
  const bool animate = seen && (inMs_ > 0 || outMs_ > 0);

  if (animate) {
    // What shows now leaves: the old child as it stands (its snapshot if it is still entering).
    leaving_ = !entering_.isNull() ? entering_ : snapshotOf(old);
    leavingRect_ = old->geometry();
  } else {
    leaving_ = QPixmap();
  }
  if (old) {
    old->hide();
    old->deleteLater();
  }
  child_ = child;
  entering_ = QPixmap();
  transition_->stop();
  if (child) {
    child->setParent(this);
    child->setGeometry(childRect(child));
    if (animate) {
      if (child->layout()) child->layout()->activate();
      entering_ = snapshotOf(child);
      child->hide();
      transition_->setDuration(std::max({inMs_, outMs_, 1}));
      transition_->start();
    } else {
      child->show();
    }
  }
  updateGeometry();
  update();
}

void CrossFadeSwitcher::finishSwitch() {
  entering_ = QPixmap();
  leaving_ = QPixmap();
  if (child_) {
    child_->setGeometry(childRect(child_));
    child_->show();
  }
  update();
}

qreal CrossFadeSwitcher::enterProgress() const {
  if (!isSwitching()) return 1;
  const int t = transition_->currentTime();
  return inMs_ <= 0 ? 1.0 : std::clamp(static_cast<qreal>(t) / inMs_, 0.0, 1.0);
}

qreal CrossFadeSwitcher::leaveProgress() const {
  if (!isSwitching()) return 1;
  const int t = transition_->currentTime();
  return outMs_ <= 0 ? 1.0 : std::clamp(static_cast<qreal>(t) / outMs_, 0.0, 1.0);
}

qreal CrossFadeSwitcher::enteringOpacity() const { return easeOutCubicProgress(enterProgress()); }

qreal CrossFadeSwitcher::enteringOffset() const {
  if (!child_) return 0;
  return (1.0 - easeOutCubicProgress(enterProgress())) * motion_.slide * childRect(child_).height();
}

qreal CrossFadeSwitcher::leavingOpacity() const { return 1.0 - easeInCubicProgress(leaveProgress()); }

void CrossFadeSwitcher::paintEvent(QPaintEvent*) {
  if (entering_.isNull() && leaving_.isNull()) return;
  QPainter p(this);
  p.setClipRect(rect());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!leaving_.isNull()) {
    p.setOpacity(leavingOpacity());
    p.drawPixmap(leavingRect_.topLeft(), leaving_);
  }
  if (!entering_.isNull() && child_) {
    p.setOpacity(enteringOpacity());
    p.drawPixmap(childRect(child_).topLeft() + QPointF(0, enteringOffset()), entering_);
  }
}

void CrossFadeSwitcher::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(childRect(child_));
}

bool CrossFadeSwitcher::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && child_) {
    child_->setGeometry(childRect(child_));
    updateGeometry();
  }
  return QWidget::event(event);
}

QSize CrossFadeSwitcher::sizeHint() const {
  return child_ ? child_->sizeHint().expandedTo(child_->minimumSizeHint()) : QSize(0, 0);
}

QSize CrossFadeSwitcher::minimumSizeHint() const {
  return child_ ? child_->minimumSizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
}

ContentSwitcher::ContentSwitcher(QWidget* child, QWidget* parent)
    : CrossFadeSwitcher(
          {std::chrono::milliseconds(220), std::chrono::milliseconds(140), 0, Qt::AlignTop | Qt::AlignHCenter, true},
          parent) {
  setObjectName(QStringLiteral("content-switcher"));
  if (child) setChild(child);
}

}  // namespace corvel
