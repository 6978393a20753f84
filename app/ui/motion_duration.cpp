/*
 * Decides whether a view may animate and derives durations from that. The answer is looked up from
 * the view through its ancestors and ends at a process-wide setting, which is read from the system
 * at most once and can be set by the program instead.
 */
#include "app/ui/motion_duration.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

#ifdef Q_OS_WIN
#include "platform/win32/reduced_motion.h"
#endif

namespace corvel {
namespace {

// Dynamic property holding a view's own answer.
constexpr char disabledProperty[] = "corvelAnimationsDisabled";

bool readSystemRequest() {
#ifdef Q_OS_WIN
  return platform::win32::systemAsksForReducedMotion();
#else
  return false;
#endif
}

std::optional<bool>& processRequest() {
  static std::optional<bool> request;
  return request;
}

}  // namespace

bool systemReducedMotion() {
  auto& request = processRequest();
  // Read on first need and then kept, so a later change in the system shows only if
  // setSystemReducedMotion() passes it on. A value set before the first read prevents that read.
  if (!request) request = readSystemRequest();
  return *request;
}

void setSystemReducedMotion(bool reduced) { processRequest() = reduced; }

void setAnimationsDisabled(QWidget* scope, std::optional<bool> disabled) {
  if (!scope) return;
  // An invalid QVariant removes the dynamic property, so the scope follows its ancestors again.
  scope->setProperty(disabledProperty, disabled ? QVariant(*disabled) : QVariant());
}

bool animationsDisabled(const QWidget* view) {
  if (!view) return false;
  for (const QWidget* w = view; w; w = w->parentWidget()) {
    const QVariant own = w->property(disabledProperty);
    // The nearest answer wins, even a false one: a view set to false animates inside a parent set
    // to true.
    if (own.isValid()) return own.toBool();
  }
  return systemReducedMotion();
}

std::chrono::milliseconds motionDuration(const QWidget* view, std::chrono::milliseconds duration) {
  return animationsDisabled(view) ? std::chrono::milliseconds(0) : duration;
}

std::chrono::milliseconds reverseDurationFor(std::chrono::milliseconds forward) {
  // Takes 65% of the forward time, rounded to whole tens: 320 ms gives 20.8 tens, so 21, and thus
  // 210 ms.
  const double tens = std::round(static_cast<double>(forward.count()) * 0.65 / 10.0);
  return std::chrono::milliseconds(static_cast<long long>(tens) * 10);
}

}  // namespace corvel
