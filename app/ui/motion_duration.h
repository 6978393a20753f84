#pragma once
// Reduced motion and the durations of the kit's transitions.
//
// Whether a view's animations are disabled: the nearest of the view and its ancestors that carries
// its own answer (setAnimationsDisabled) decides; otherwise the process-wide request decides. That
// request comes from Windows' "Show animations in Windows" setting, read at first use, and is a
// setting of the app elsewhere (off unless set). Each component decides what reduced motion means
// for it: most show their end state at once, some skip one motion only.

#include <chrono>
#include <optional>

class QWidget;

namespace corvel {

bool systemReducedMotion();
void setSystemReducedMotion(bool reduced);

// Gives `scope` and the views below it their own answer; none goes back to the process-wide one.
void setAnimationsDisabled(QWidget* scope, std::optional<bool> disabled);

// False without a view (no information counts as not disabled).
bool animationsDisabled(const QWidget* view);

// Zero when the view's animations are disabled, else `duration`.
std::chrono::milliseconds motionDuration(const QWidget* view, std::chrono::milliseconds duration);

// The reverse of a transition: 65% of the forward duration, rounded to whole 10 ms
// (180 ms gives 120 ms, 220 ms gives 140 ms).
std::chrono::milliseconds reverseDurationFor(std::chrono::milliseconds forward);

}  // namespace corvel
