#pragma once
// A horizontal shake of its child: each time the trigger changes to a value that is set and differs
// from the one before, the child swings sin(3πt) × 6 × (1 − t) px over 300 ms (three half-swings of
// shrinking size, at most 6 px). Nothing moves when the view's animations are disabled, nor for a
// trigger set while the view is not shown (a field built with its error).

#include <QVariant>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

namespace corvel {

// The child's horizontal offset at progress t of the shake.
qreal shakeOffset(qreal t);

class ShakeX : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds duration{300};

  explicit ShakeX(QWidget* parent = nullptr);

  // The shaken child, laid out to fill this view; the view takes ownership.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  // A null QVariant is "none".
  void setTrigger(const QVariant& trigger);
  QVariant trigger() const { return trigger_; }

  qreal currentOffset() const { return offset_; }
  // The running shake, for tests that step it.
  QVariantAnimation* animation() const { return animation_; }

 private:
  void applyOffset(qreal offset);

  QWidget* child_ = nullptr;
  QVariant trigger_;
  qreal offset_ = 0;
  QVariantAnimation* animation_;
};

}  // namespace corvel
