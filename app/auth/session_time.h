#pragma once
// The session's clock and scheduler as a widget reaches them: those of the provider container
// that holds the widget (a test puts virtual ones in), the system's outside any container.

#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

class QWidget;

namespace corvel {

struct SessionTime {
  const platform::Clock& clock;
  platform::Scheduler& scheduler;
};

SessionTime sessionTimeOf(const QWidget* widget);

}  // namespace corvel
