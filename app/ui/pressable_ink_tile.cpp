/*
 * Turns pointer, key, focus and enabled events into one set of interaction states and runs the
 * tile's action. The handlers change the hover, press and focus flags, and refresh() reports the
 * resulting set only when it differs from the last one. The pressed state ends through one release
 * timer, while the scale follows its own flag and animation. Taps, keys and assistive technologies
 * all end in runAction(), which has to be the last step of its callers because the action may
 * destroy the tile.
 */
#include "app/ui/pressable_ink_tile.h"

#include "app/ui/column.h"
#include "app/ui/curves.h"
#include "app/ui/motion_duration.h"
#include "app/ui/scale_effect.h"
#include "app/ui/shown_text.h"

#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvel {
namespace {

// The tile as one accessible button.
class PressableAccessible final : public QAccessibleWidget {
 public:
  explicit PressableAccessible(PressableInkTile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The cast holds because pressableAccessible() creates this interface for a PressableInkTile
    // only.
    const auto* tile = static_cast<const PressableInkTile*>(widget());
    // Overrides what the widget reports: a tile enabled as a widget but without an action still
    // counts as disabled.
    state.disabled = !tile->isInteractive();
    state.focusable = tile->isInteractive();
    state.focused = tile->hasFocus();
    if (const std::optional<bool> checked = tile->accessibleChecked()) {
      state.checkable = true;
      state.checked = *checked;
    }
    return state;
  }
  QAccessible::Role role() const override {
    const auto* tile = static_cast<const PressableInkTile*>(widget());
    return tile->accessibleChecked() ? QAccessible::CheckBox : QAccessible::Button;
  }
  // Without a label of its own the tile is announced by what it shows (a button's text, a card's
  // texts), or by its tooltip when it shows no text (an icon-only button).
  QString text(QAccessible::Text kind) const override {
    QString text = QAccessibleWidget::text(kind);
    if (kind != QAccessible::Name || !text.isEmpty()) return text;
    text = shownText(widget());
    return text.isEmpty() ? widget()->toolTip() : text;
  }
  QStringList actionNames() const override {
    return static_cast<const PressableInkTile*>(widget())->isInteractive() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (name == pressAction()) static_cast<PressableInkTile*>(widget())->activate();
  }
};

QAccessibleInterface* pressableAccessible(const QString&, QObject* object) {
  if (auto* tile = qobject_cast<PressableInkTile*>(object)) return new PressableAccessible(tile);
  // Null leaves the other objects to Qt's remaining factories.
  return nullptr;
}

void installAccessibleFactory() {
  // A local static is initialised once, so the factory is installed by the first tile and not
  // again by later ones.
  static const bool installed = [] {
    QAccessible::installFactory(&pressableAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace

PressableInkTile::PressableInkTile(QWidget* parent) : QWidget(parent) {
  installAccessibleFactory();
  setAttribute(Qt::WA_Hover);
  // The refresh() inside reaches this class's onStatesChanged(), not an override, since the
  // subclass is not constructed yet. A subclass has to read its starting set from states().
  updateInteractivity();
  lastStates_ = states();
}

PressableInkTile::~PressableInkTile() = default;

void PressableInkTile::setOnPressed(std::function<void()> action) {
  action_ = std::move(action);
  updateInteractivity();
}

bool PressableInkTile::isInteractive() const { return action_ && isEnabled(); }

void PressableInkTile::setMouseCursor(std::optional<Qt::CursorShape> cursor) {
  cursor_ = cursor;
  updateInteractivity();
}

void PressableInkTile::setSemanticLabel(const QString& label) { setAccessibleName(label); }

void PressableInkTile::setAccessibleChecked(std::optional<bool> checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  if (checked && QAccessible::isActive()) {
    QAccessible::State changed;
    // In a change event a set flag means that this state changed, not that it is on; the new value
    // is read from state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void PressableInkTile::setPressScaleEnabled(bool enabled) {
  pressScaleEnabled_ = enabled;
  // Switched off in the middle of a press, the tile still springs back to full size.
  if (!enabled) setScalePressed(false);
}

void PressableInkTile::setContent(QWidget* content) {
  if (content_ == content) return;
  if (!layout()) {
    makeColumn(this);
  }
  if (content_) {
    layout()->removeWidget(content_);
    // Deferred to the event loop, so content can be replaced from a handler that is still running
    // inside it.
    content_->deleteLater();
  }
  content_ = content;
  if (content_) layout()->addWidget(content_);
}

InteractionStates PressableInkTile::states() const {
  return interactionStates(isInteractive(), hovering_, pressing_, focused_);
}

qreal PressableInkTile::currentScale() const { return scaleEffect_ ? scaleEffect_->scale() : 1.0; }

void PressableInkTile::onStatesChanged(InteractionStates) { update(); }

void PressableInkTile::refresh() {
  const InteractionStates now = states();
  if (now == lastStates_) return;
  // Stored before the callbacks, so a refresh() nested in one of them compares with the new set
  // and does not report it twice.
  lastStates_ = now;
  onStatesChanged(now);
  Q_EMIT statesChanged(now);
}

void PressableInkTile::updateInteractivity() {
  const bool interactive = isInteractive();
  setFocusPolicy(interactive ? Qt::TabFocus : Qt::NoFocus);
  // Hover stays as it is, since the pointer may still be over the tile; focus, press, pending
  // release and scale are all reset.
  if (!interactive) {
    if (hasFocus()) clearFocus();
    focused_ = false;
    releaseTimer_.cancel();
    // Written directly instead of through setPressing(), leaving the report to the refresh() at
    // the end.
    pressing_ = false;
    setScalePressed(false);
  }
  if (interactive && cursor_) {
    setCursor(*cursor_);
  } else {
    unsetCursor();
  }
  refresh();
}

void PressableInkTile::setPressing(bool pressing) {
  if (pressing_ == pressing) return;
  pressing_ = pressing;
  refresh();
}

void PressableInkTile::releaseAfter(std::chrono::milliseconds delay) {
  releaseTimer_ = scheduler_->singleShot(delay, [this] { setPressing(false); });
}

void PressableInkTile::setScalePressed(bool pressed) {
  if (scalePressed_ == pressed) return;
  scalePressed_ = pressed;
  // The effect and its animation are built on the first press that scales, so a tile never pressed
  // carries neither.
  if (!scaleEffect_ && !pressed) return;
  if (!scaleEffect_) {
    scaleEffect_ = new ScaleEffect(this);
    setGraphicsEffect(scaleEffect_);
  }
  if (!scaleAnimation_) {
    scaleAnimation_ = new QVariantAnimation(this);
    connect(scaleAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      // The effect is held by a QPointer because Qt deletes it if another graphics effect is set
      // on the tile.
      if (scaleEffect_) scaleEffect_->setScale(value.toReal());
    });
  }
  scaleAnimation_->stop();
  // Starts from the scale shown now: a press released at 0.98 springs back from 0.98 without
  // jumping to 0.97 first.
  scaleAnimation_->setStartValue(scaleEffect_->scale());
  scaleAnimation_->setEndValue(pressed ? pressScale : 1.0);
  scaleAnimation_->setDuration(static_cast<int>((pressed ? timings_.scaleDown : timings_.scaleUp).count()));
  scaleAnimation_->setEasingCurve(pressed ? easeOutCubicEasing() : pressSpringEasing());
  scaleAnimation_->start();
}

void PressableInkTile::runAction() {
  // The action may replace itself or destroy the tile: call a copy and touch nothing afterwards.
  const std::function<void()> action = action_;
  if (action) action();
}

void PressableInkTile::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  refresh();
  QWidget::enterEvent(event);
}

void PressableInkTile::leaveEvent(QEvent* event) {
  hovering_ = false;
  refresh();
  QWidget::leaveEvent(event);
}

void PressableInkTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isInteractive()) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  // A new press within 100 ms of the last tap must not be ended by that tap's release.
  releaseTimer_.cancel();
  setPressing(true);
  if (pressScaleEnabled_ && !animationsDisabled(this)) setScalePressed(true);
}

void PressableInkTile::mouseMoveEvent(QMouseEvent* event) {
  // Leaving the tile with the button down cancels the tap; the scale waits for the release.
  if (pressing_ && !releaseTimer_.isActive() && !rect().contains(event->position().toPoint())) {
    // Moving back in does not set the flag again, so a release inside the tile after that runs
    // nothing.
    setPressing(false);
  }
  QWidget::mouseMoveEvent(event);
}

void PressableInkTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  // Comes before the tap test, so the tile springs back even when the release is outside or the
  // tile has lost its action.
  setScalePressed(false);
  const bool tapped = pressing_ && isInteractive() && rect().contains(event->position().toPoint());
  if (!tapped) {
    setPressing(false);
    return;
  }
  // Armed before the action runs, because the tile may be gone afterwards.
  releaseAfter(timings_.tapRelease);
  runAction();
}

void PressableInkTile::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
  // Enter on the number pad carries the keypad modifier and counts; with another modifier, such as
  // Ctrl, the key goes to the base class.
  if (!activates || !isInteractive() || event->modifiers() & ~(Qt::KeypadModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // Repeats of a held key are accepted but do nothing, so the action runs once and the parent does
  // not see them.
  if (event->isAutoRepeat()) return;
  if (hasFocus()) focused_ = true;  // a key on the focused tile is keyboard use: show the ring from now on
  activate();
}

void PressableInkTile::activate() {
  if (!isInteractive()) return;
  // A second call within 167 ms starts the pressed time afresh.
  releaseTimer_.cancel();
  setPressing(true);
  releaseAfter(timings_.keyRelease);
  runAction();
}

void PressableInkTile::focusInEvent(QFocusEvent* event) {
  // Narrower than hasFocus(): the tile can hold focus for another reason without showing the ring,
  // until a key activates it.
  focused_ = isKeyboardFocus(event->reason());
  refresh();
  QWidget::focusInEvent(event);
}

void PressableInkTile::focusOutEvent(QFocusEvent* event) {
  focused_ = false;
  refresh();
  QWidget::focusOutEvent(event);
}

void PressableInkTile::changeEvent(QEvent* event) {
  // Qt also sends this event when a parent is enabled or disabled, so the tile follows its
  // surroundings.
  if (event->type() == QEvent::EnabledChange) updateInteractivity();
  QWidget::changeEvent(event);
}

}  // namespace corvel
