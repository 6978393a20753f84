#pragma once
// A list item that fades in while rising 8 px. Inside a StaggerScope the first eight items of
// the scope's first frame enter 30 ms apart; later items enter at once or, when asked, with a
// NewItemHighlight; an item whose key has entered before stays still. Nothing moves with
// reduced motion.

#include "app/ui/motion/motion_frame.h"

#include <chrono>
#include <optional>

namespace corvel {

class MotionController;

class StaggeredFadeIn : public MotionFrame {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds entryDuration{200};
  static constexpr std::chrono::milliseconds stepDelay{30};
  static constexpr int staggeredItems = 8;
  static constexpr qreal riseDistance = 8;
  static constexpr qreal defaultHighlightRadius = 16;

  StaggeredFadeIn(int index, QWidget* child, QWidget* parent = nullptr);

  // Settings; they count when the item enters (its first show).
  void setKey(const QString& key) { key_ = key; }
  void setHighlightNew(bool on) { highlightNew_ = on; }
  void setHighlightRadius(qreal radius) { highlightRadius_ = radius; }
  void setHighlightPadding(QMargins padding) { highlightPadding_ = padding; }
  void setNoAnimation(bool on) { noAnimation_ = on; }
  // The item's position in its list; an item that has entered keeps its motion.
  void setIndex(int index) { index_ = index; }
  int index() const { return index_; }

  // The entry's controller (delay + 200 ms), none when the item does not move.
  MotionController* controller() const { return controller_; }
  // The wait before the item starts to show.
  std::chrono::milliseconds delay() const { return delay_; }
  bool isHighlighting() const { return highlighting_; }
  // The child as it is shown, inside the highlight when there is one.
  QWidget* content() const { return content_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void enter();
  void refresh();
  QString registryKey() const;

  int index_;
  QPointer<QWidget> content_;
  std::optional<QString> key_;
  bool highlightNew_ = false;
  qreal highlightRadius_ = defaultHighlightRadius;
  QMargins highlightPadding_;
  bool noAnimation_ = false;
  bool entered_ = false;
  bool highlighting_ = false;
  std::chrono::milliseconds delay_{0};
  qreal curveBegin_ = 0;
  MotionController* controller_ = nullptr;
};

}  // namespace corvel
