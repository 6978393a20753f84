#pragma once
// The interaction base of every button, tile and chip of the kit that reacts to a press.
//
// It tracks hover, press and keyboard focus and reports them as an InteractionStates set whenever it
// changes (statesChanged, and onStatesChanged for subclasses), which is what its content is drawn
// from. A tap (press and release inside) runs the action; the pressed state outlasts the release by
// 100 ms so that a quick tap still shows it. Enter and Space on the focused tile run the action once
// and show the pressed state for 167 ms. While the pointer is down the whole tile is drawn scaled to
// 0.97 (140 ms ease-out cubic down, 320 ms press spring back), unless the view's animations are
// disabled. Without an action the tile is disabled: no focus, no cursor, no action, states
// {disabled}. Only keyboard focus shows: a click never focuses the tile. Assistive technologies see
// one button with the semantic label, enabled and focusable while it has an action.

#include "app/ui/interaction_state.h"
#include "platform/async/scheduler.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace corvel {

class ScaleEffect;

class PressableInkTile : public QWidget {
  Q_OBJECT
 public:
  struct Timings {
    std::chrono::milliseconds tapRelease{100};
    std::chrono::milliseconds keyRelease{167};
    std::chrono::milliseconds scaleDown{140};
    std::chrono::milliseconds scaleUp{320};
  };
  static constexpr qreal pressScale = 0.97;

  explicit PressableInkTile(QWidget* parent = nullptr);
  ~PressableInkTile() override;

  // No action (an empty function) disables the tile.
  void setOnPressed(std::function<void()> action);
  bool hasAction() const { return static_cast<bool>(action_); }
  // Enabled as a widget and with an action.
  bool isInteractive() const;

  // The cursor shown over the tile while it is interactive; none keeps the default cursor.
  void setMouseCursor(std::optional<Qt::CursorShape> cursor);
  // The text read out for the tile (its accessible name).
  void setSemanticLabel(const QString& label);
  // A tile that stands for a tick box tells assistive technologies whether it is ticked (a check
  // box then, not a button); none: a plain button.
  void setAccessibleChecked(std::optional<bool> checked);
  std::optional<bool> accessibleChecked() const { return checked_; }
  // Buttons that must not scale (the gradient button) turn the press scale off.
  void setPressScaleEnabled(bool enabled);

  // The content widget, laid out to fill the tile; the tile takes ownership. Optional: subclasses
  // may paint themselves instead.
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  void setTimings(const Timings& timings) { timings_ = timings; }
  const Timings& timings() const { return timings_; }
  // Where the pressed state's release waits (Qt's timers unless a test puts a virtual scheduler
  // in); it must outlive the tile.
  void setScheduler(platform::Scheduler& scheduler) { scheduler_ = &scheduler; }

  InteractionStates states() const;
  // The scale the tile is drawn at right now (1 when it is not pressed).
  qreal currentScale() const;

  // Runs the action as Enter does: pressed for 167 ms around it. Nothing when not interactive.
  // Assistive technologies press the tile through this.
  void activate();

 Q_SIGNALS:
  void statesChanged(corvel::InteractionStates states);

 protected:
  // Called with the new state set each time it changes; repaints by default.
  virtual void onStatesChanged(InteractionStates states);

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void runAction();
  void refresh();
  void setPressing(bool pressing);
  void releaseAfter(std::chrono::milliseconds delay);
  void setScalePressed(bool pressed);
  void updateInteractivity();

  std::function<void()> action_;
  std::optional<Qt::CursorShape> cursor_;
  std::optional<bool> checked_;
  bool pressScaleEnabled_ = true;
  Timings timings_;
  QWidget* content_ = nullptr;

  bool hovering_ = false;
  bool pressing_ = false;
  bool focused_ = false;
  bool scalePressed_ = false;
  InteractionStates lastStates_;

  platform::Scheduler* scheduler_ = &platform::systemScheduler();
  platform::TimerHandle releaseTimer_;
  QPointer<ScaleEffect> scaleEffect_;
  QVariantAnimation* scaleAnimation_ = nullptr;
};

}  // namespace corvel
