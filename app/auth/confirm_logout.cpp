/*
 * Two facts choose the question a user sees: whether all devices are meant and whether the staff
 * member is on shift. The paths that go on to sign out all end in runLogout. The shift check and
 * the clock-out come from hooks in one shared LogoutSources object, and an unset hook has a
 * defined answer. The view can close during any wait, so it is tested again before later steps use
 * it, while the sign-out itself continues without it.
 */
#include "app/auth/confirm_logout.h"

#include "app/auth/logout_dialogs.h"
#include "app/auth/logout_sources.h"
#include "app/auth/session_controller.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/overlay/toast.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QWidget>
#include <exception>
#include <optional>

namespace corvel {

// The object is created on the first call and returned by mutable reference, so hooks set through
// it are seen by the helpers below.
LogoutSources& logoutSources() {
  static LogoutSources sources;
  return sources;
}

namespace {

// With no hook set, the staff member counts as off shift and gets the plain confirmation.
bool onShiftNow(platform::ProviderContainer& container) {
  const LogoutSources& sources = logoutSources();
  return sources.onShift && sources.onShift(container);
}

QCoro::Task<bool> clockOutNow(platform::ProviderContainer* container) {
  const LogoutSources& sources = logoutSources();
  // Without a hook the clock-out counts as failed, which makes confirmLogout stop before signing
  // out.
  if (!sources.clockOut) co_return false;
  co_return co_await sources.clockOut(*container);
}

}  // namespace

QCoro::Task<> runLogout(QPointer<QWidget> view, platform::ProviderContainer* container, bool allDevices,
                        const AppLocalizations* l10n) {
  // The shared pointer lives in the coroutine frame and keeps the controller alive while the
  // sign-out is awaited.
  const std::shared_ptr<SessionController> controller = container->read(sessionControllerProvider);
  if (allDevices) {
    std::optional<QString> failure;
    try {
      co_await controller->logoutAllDevices();
    } catch (const std::exception& error) {
      // A message about too many attempts takes precedence; other errors get the general text.
      failure = tooManyAttemptsMessage(error, *l10n).value_or(l10n->text(logout_texts::logoutAllFailed));
    }
    if (failure) {
      if (view) showToast(view, *failure, false);
      co_return;
    }
  } else {
    co_await controller->logout();
  }
  if (!view) co_return;
  if (platform::Router* router = platform::Router::of(view)) router->go(QStringLiteral("/login"));
}

QCoro::Task<> confirmLogout(QPointer<QWidget> view, platform::ProviderContainer* container, bool allDevices) {
  if (!view) co_return;
  const AppLocalizations* l10n = &l10nOf(view);
  // Read once, before any dialog opens; a shift that starts or ends while the user decides does
  // not change the path taken.
  const bool onShift = onShiftNow(*container);

  if (allDevices) {
    const std::optional<bool> confirmed = co_await showLogoutAllConfirmDialog(view);
    if (!confirmed.value_or(false)) co_return;
    // Off shift there is nothing more to ask, and without a view there is nowhere to ask it, so
    // the confirmation already given is enough. On shift with a view, a second dialog follows.
    if (!onShift || !view) {
      co_await runLogout(view, container, allDevices, l10n);
      co_return;
    }
  } else if (!onShift) {
    const std::optional<bool> confirmed = co_await showLogoutConfirmDialog(view);
    if (confirmed.value_or(false)) co_await runLogout(view, container, allDevices, l10n);
    co_return;
  }

  // For this device alone, this dialog is the only question. Closing it, or any answer other than
  // the two below, leaves the user signed in.
  const std::optional<QString> choice = co_await showOnShiftLogoutDialog(view);
  if (choice == QStringLiteral("logout")) {
    co_await runLogout(view, container, allDevices, l10n);
  } else if (choice == QStringLiteral("clockout")) {
    // The clock-out runs even when the view has closed meanwhile; only the toast needs the view.
    const bool clockedOut = co_await clockOutNow(container);
    // A failed clock-out ends the flow here, so the user stays signed in and can try again.
    if (!clockedOut) {
      if (view) showToast(view, l10n->text(logout_texts::clockOutFailed), false);
      co_return;
    }
    co_await runLogout(view, container, allDevices, l10n);
  }
}

}  // namespace corvel
