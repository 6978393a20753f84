#include "app/auth/must_change_password_gate.h"

#include "app/auth/password/change_password_screen.h"
#include "app/auth/session_state.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/async/spawn.h"

namespace corvel {

MustChangePasswordGate::MustChangePasswordGate(QWidget* child, QWidget* parent) : PassThroughView(child, parent) {
  setObjectName(QStringLiteral("must-change-password-gate"));
  // The first look comes at the end of the turn, once the gate has its place in the window.
  consumer_.scheduleUpdate();
}

ModalRoute* MustChangePasswordGate::forcedRoute() const { return route_; }

void MustChangePasswordGate::updateView() {
  const bool required = consumer_.watch(mustChangePasswordProvider);
  const bool signedIn = consumer_.watch(currentStaffProvider).signedIn();
  if (!required || !signedIn) {
    if (route_ && !route_->isClosing()) route_->dismiss();
    return;
  }
  if (showing_) return;
  showing_ = true;
  route_ = openChangePasswordDialog(this, true);
  platform::spawn(awaitForcedForm(route_), QStringLiteral("[auth] "));
}

QCoro::Task<> MustChangePasswordGate::awaitForcedForm(ModalRoute* route) {
  QPointer<MustChangePasswordGate> self(this);
  QCoro::Task<std::optional<bool>> pending = awaitRouteValue<bool>(route);
  const std::optional<bool> result = co_await std::move(pending);
  if (!self) co_return;
  showing_ = false;
  route_ = nullptr;
  if (result.value_or(false)) consumer_.notifier(mustChangePasswordProvider).set(false);
  // Still required and still signed in: the form comes back at the end of this turn.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
