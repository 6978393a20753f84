/*
 * Holds pages as children of its own size and plays the change between two of them as a painted
 * overlay. A caller runs beginChange while the old page is still shown, alters its stack, then
 * runs showTop; before_ carries the old picture from one to the other. The animation feeds its
 * value to the overlay, and its end, a resize or the next change takes the overlay away. The root
 * instance also watches the application's events for a back gesture.
 */
#include "platform/router/navigator.h"

#include "platform/router/page_transition_painter.h"
#include "platform/router/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvel::platform {

// Paints the change from the two snapshots; lies over every page while the change runs and takes the
// pointer events meant for them.
class TransitionOverlay final : public QWidget {
 public:
  explicit TransitionOverlay(QWidget* parent) : QWidget(parent) { hide(); }

  void start(const PageTransition& transition, bool reverse, QPixmap below, QPixmap above) {
    transition_ = transition;
    reverse_ = reverse;
    below_ = std::move(below);
    above_ = std::move(above);
    // Backward runs start at 1, so a frame painted before the animation's first tick already shows
    // the leaving page in full.
    value_ = reverse ? 1 : 0;
  }
  void setValue(qreal value) {
    value_ = value;
    update();
  }
  void clear() {
    below_ = QPixmap();
    above_ = QPixmap();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintPageTransition(painter, QRectF(rect()), transition_, value_, reverse_, below_, above_);
  }

 private:
  PageTransition transition_;
  bool reverse_ = false;
  qreal value_ = 0;
  QPixmap below_;
  QPixmap above_;
};

Navigator::Navigator(Router* router, bool root, QWidget* parent)
    : QWidget(parent),
      router_(router),
      root_(root),
      overlay_(new TransitionOverlay(this)),
      animation_(new QVariantAnimation(this)) {
  setObjectName(root ? QStringLiteral("routerView") : QStringLiteral("shellNavigator"));
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { overlay_->setValue(value.toReal()); });
  connect(animation_, &QVariantAnimation::finished, this, &Navigator::endTransition);
  // Mouse and key presses go to the widgets inside the pages, so the filter sits on the
  // application to see them first.
  if (root_) qApp->installEventFilter(this);
}

Navigator::~Navigator() {
  if (root_ && qApp) qApp->removeEventFilter(this);
}

void Navigator::addPage(QWidget* page) {
  page->setParent(this);
  page->setGeometry(rect());
  page->hide();
}

void Navigator::beginChange(bool snapshot) {
  // Ended first, so the grab below shows the page itself and not the overlay above it.
  finishTransition();
  before_ = QPixmap();
  if (snapshot && isVisible() && !size().isEmpty()) before_ = grab();
}

void Navigator::showTop(QWidget* top, const PageTransition& transition, bool reverse, bool animate) {
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) {
    if (child != top && child != overlay_) child->hide();
  }
  // Taken out even when nothing animates, so an old picture cannot serve a later change.
  QPixmap before = std::exchange(before_, QPixmap());
  if (!top) return;
  top->setGeometry(rect());
  top->show();

  const auto duration = reverse ? transition.reverse : transition.forward;
  // The new page is already in place here, so returning just leaves out the animation; a null
  // picture means beginChange took none.
  if (!animate || before.isNull() || duration.count() <= 0 || transition.kind == PageKind::splashPage || !isVisible()) {
    return;
  }
  QPixmap after = top->grab();
  if (reverse) {
    // The page that leaves lies above in reverse, so the two pictures swap places.
    overlay_->start(transition, true, std::move(after), std::move(before));
  } else {
    overlay_->start(transition, false, std::move(before), std::move(after));
  }
  overlay_->setGeometry(rect());
  overlay_->show();
  overlay_->raise();
  animation_->setDuration(static_cast<int>(duration.count()));
  animation_->setDirection(reverse ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
  animation_->start();
}

void Navigator::finishTransition() {
  if (animation_->state() == QAbstractAnimation::Stopped && !overlay_->isVisible()) return;
  animation_->stop();
  // Stopping an animation before its end does not emit finished(), so the clean-up is called by
  // hand.
  endTransition();
}

bool Navigator::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void Navigator::endTransition() {
  overlay_->hide();
  overlay_->clear();
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The snapshots have the old size, so a running change ends instead of being stretched.
  finishTransition();
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* child : children) child->setGeometry(rect());
}

bool Navigator::coversWidget(const QObject* object) const {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return widget && (widget == this || isAncestorOf(widget));
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  bool back = false;
  if (event->type() == QEvent::MouseButtonPress) {
    back = static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
  } else if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys can carry the keypad modifier, so it is masked out; Alt together with Shift or
    // Ctrl does not count.
    back = key->key() == Qt::Key_Left && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
  }
  if (!back || !router_ || !coversWidget(watched)) return false;
  // Taken whether or not anything pops: the event would otherwise come back here for every parent
  // it propagates to.
  router_->handleSystemBack();
  return true;
}

}  // namespace corvel::platform
