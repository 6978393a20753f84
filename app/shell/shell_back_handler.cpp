/*
 * Registers a back guard with the router for as long as the handler lives. The guard sends a back
 * to the first tab the permissions allow, kept in firstTab_, which the consumer's callback
 * refreshes and handleBack works out again before it decides.
 */
#include "app/shell/shell_back_handler.h"

#include "app/auth/nav_entry.h"
#include "app/auth/session_state.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QTimer>

namespace corvel {

ShellBackHandler::ShellBackHandler(platform::Router* router, QWidget* child, QWidget* parent)
    : PassThroughView(child, parent), router_(router), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("shell-back-handler"));
  if (router_) {
    // The QPointer makes a guard call after the handler is gone answer false instead of reaching a
    // dead object.
    router_->addBackGuard(this, [self = QPointer<ShellBackHandler>(this)] { return self && self->handleBack(); });
  }
}

ShellBackHandler::~ShellBackHandler() {
  if (router_) router_->removeBackGuard(this);
}

void ShellBackHandler::updateView() {
  // Outside a container there is nothing to watch, so the last known tab stays.
  if (!platform::providerContainerOf(this)) return;
  firstTab_ = firstAllowedTabPath(consumer_.watch(permissionsProvider));
}

bool ShellBackHandler::handleBack() {
  if (!router_) return false;
  if (platform::providerContainerOf(this)) updateView();
  // May pop only on the first allowed tab (or when there is none).
  if (!firstTab_ || router_->state().path == *firstTab_) return false;
  router_->go(*firstTab_);
  return true;
}

}  // namespace corvel
