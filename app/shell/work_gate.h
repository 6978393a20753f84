#pragma once
// Work in the shop is offered only to a staff member on shift. Whether one is, the attendance room
// knows; the work screens of the rooms below it reach it through this hook: gateWork wraps the
// content of a work screen, mayStartWork is asked before an action writes anything. The attendance
// room binds both from its init function; left unbound, nothing is blocked.

#include <QCoroTask>
#include <functional>

class QWidget;

namespace corvel {

namespace platform {
class ProviderContainer;
}

struct WorkGateHook {
  // Makes, in `parent`, the widget that shows `content` (which it takes) while work is allowed and
  // puts its own view in its place while not.
  std::function<QWidget*(QWidget* content, QWidget* parent)> wrap;
  // True when the caller may go on; when not, the user was told why before it gives false.
  std::function<QCoro::Task<bool>(QWidget* context, platform::ProviderContainer& container)> mayStart;
};

WorkGateHook& workGateHook();

// The widget to place where `content` goes: the bound gate around it, or, unbound, `content` itself
// moved into `parent`.
QWidget* gateWork(QWidget* content, QWidget* parent);

// The bound check; true when unbound.
[[nodiscard]] QCoro::Task<bool> mayStartWork(QWidget* context, platform::ProviderContainer& container);

}  // namespace corvel
