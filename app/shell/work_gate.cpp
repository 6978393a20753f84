/*
 * Keeps one hook for the whole program and looks at it on each call, so a binding made later
 * counts from then on.
 */
#include "app/shell/work_gate.h"

#include <QWidget>

namespace corvel {

WorkGateHook& workGateHook() {
  static WorkGateHook hook;
  return hook;
}

QWidget* gateWork(QWidget* content, QWidget* parent) {
  if (workGateHook().wrap) return workGateHook().wrap(content, parent);
  content->setParent(parent);
  return content;
}

QCoro::Task<bool> mayStartWork(QWidget* context, platform::ProviderContainer& container) {
  if (!workGateHook().mayStart) co_return true;
  QCoro::Task<bool> asking = workGateHook().mayStart(context, container);
  co_return co_await std::move(asking);
}

}  // namespace corvel
