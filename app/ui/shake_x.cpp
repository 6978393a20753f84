/*
 * A changed trigger value runs an animation from 0 to 1, whose values become a fading sideways
 * offset for the child. The offset is applied by a private layout and not by moving the child, so
 * a relayout during the shake keeps it.
 */
#include "app/ui/shake_x.h"

#include "app/ui/motion_duration.h"

#include <QLayout>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace corvel {
namespace {

// Lays its one item out over the whole rectangle, moved sideways by an offset.
class OffsetLayout final : public QLayout {
 public:
  explicit OffsetLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  ~OffsetLayout() override { delete item_; }

  void setOffset(int offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    // Lays out again in the last rectangle, so the shift shows without waiting for a layout pass.
    setGeometry(geometry());
  }

  void addItem(QLayoutItem* item) override {
    // There is one slot: a new item replaces and frees the old one.
    delete item_;
    item_ = item;
  }
  QLayoutItem* itemAt(int index) const override { return index == 0 ? item_ : nullptr; }
  // Ownership passes to the caller; removeWidget() relies on this to detach the old child.
  QLayoutItem* takeAt(int index) override {
    if (index != 0 || !item_) return nullptr;
    QLayoutItem* item = item_;
    item_ = nullptr;
    return item;
  }
  int count() const override { return item_ ? 1 : 0; }
  QSize sizeHint() const override { return item_ ? item_->sizeHint() : QSize(); }
  QSize minimumSize() const override { return item_ ? item_->minimumSize() : QSize(); }
  QSize maximumSize() const override { return item_ ? item_->maximumSize() : QLayout::maximumSize(); }
  Qt::Orientations expandingDirections() const override {
    return item_ ? item_->expandingDirections() : Qt::Orientations();
  }
  bool hasHeightForWidth() const override { return item_ && item_->hasHeightForWidth(); }
  int heightForWidth(int width) const override { return item_ ? item_->heightForWidth(width) : -1; }
  void setGeometry(const QRect& rect) override {
    // The base stores the unshifted rectangle, so setOffset() can reuse geometry() without shifts
    // piling up.
    QLayout::setGeometry(rect);
    if (item_) item_->setGeometry(rect.translated(offset_, 0));
  }

 private:
  QLayoutItem* item_ = nullptr;
  int offset_ = 0;
};

}  // namespace

// Three half waves with an amplitude that fades from 6 to 0: about 5 at t = 1/6, -3 at t = 1/2,
// and 0 at both ends.
qreal shakeOffset(qreal t) { return std::sin(3 * std::numbers::pi * t) * 6 * (1 - t); }

ShakeX::ShakeX(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
  // Constructing a layout with a parent installs it on that widget; the cast in applyOffset()
  // depends on it being this type.
  new OffsetLayout(this);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setDuration(static_cast<int>(duration.count()));
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { applyOffset(shakeOffset(value.toReal())); });
  connect(animation_, &QVariantAnimation::finished, this, [this] { applyOffset(0); });
}

void ShakeX::setChild(QWidget* child) {
  if (child_ == child) return;
  if (child_) {
    layout()->removeWidget(child_);
    // Deferred, so the old child can be replaced from within one of its own handlers.
    child_->deleteLater();
  }
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

void ShakeX::setTrigger(const QVariant& trigger) {
  const QVariant previous = trigger_;
  // Stored before the checks below, so a value taken while hidden does not cause a shake later.
  trigger_ = trigger;
  if (trigger.isNull() || trigger == previous) return;
  // A view that is not shown yet takes its first value without a shake: nobody saw it change.
  if (!isVisible() || animationsDisabled(this)) return;
  // start() does nothing on a running animation, so it is stopped first to restart the shake from
  // the beginning.
  animation_->stop();
  animation_->start();
}

void ShakeX::applyOffset(qreal offset) {
  offset_ = offset;
  static_cast<OffsetLayout*>(layout())->setOffset(static_cast<int>(std::lround(offset)));
}

}  // namespace corvel
