/*
 * Runs the joining of a store as two chained coroutines: the first previews the invite and asks
 * for consent, the second sends the join and handles a missing phone number. The view can go
 * during any wait, so it is held weakly and tested again before a dialog is opened on it.
 */
#include "app/features/account/join_store_flow.h"

#include "app/auth/auth_api.h"
#include "app/auth/session_controller.h"
#include "app/features/account/add_phone_dialog.h"
#include "app/features/account/invite_error_message.h"
#include "app/features/account/invite_preview_dialog.h"
#include "app/features/account/join_cancelled_exception.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <exception>
#include <memory>
#include <optional>

namespace corvel {
QCoro::Task<JoinStoreResult> joinStoreWithPreview(QPointer<QWidget> context, QString code) {
  const QPointer<platform::ProviderContainer> container = context ? platform::providerContainerOf(context) : nullptr;
  if (!container) throw JoinCancelledException();
  const std::shared_ptr<AuthApi> api = container->read(authApiProvider);
  InvitePreview preview = co_await api->fetchInvitePreview(code);
  if (context) {
    const bool accepted = co_await showInvitePreviewDialog(context, std::move(preview));
    // The view is tested again, since it may have gone while the dialog was open; accepting then
    // still ends as cancelled.
    if (accepted && context) co_return co_await joinStoreAskingPhone(context, code);
  }
  throw JoinCancelledException();
}

QCoro::Task<JoinStoreResult> joinStoreAskingPhone(QPointer<QWidget> context, QString code) {
  const QPointer<platform::ProviderContainer> container = context ? platform::providerContainerOf(context) : nullptr;
  if (!container) throw JoinCancelledException();
  const std::shared_ptr<SessionController> controller = container->read(sessionControllerProvider);
  std::exception_ptr failure;
  try {
    co_return co_await controller->joinStore(code);
  } catch (...) {
    // C++ allows no co_await inside a catch handler, so the error is stored and the phone dialog
    // runs after it.
    failure = std::current_exception();
  }
  if (failureCodeOf(failure) != QStringLiteral("PHONE_REQUIRED_TO_JOIN") || !context) std::rethrow_exception(failure);
  const bool saved = co_await showAddPhoneDialog(context);
  if (!saved || !container) throw JoinCancelledException();
  // This second try is outside the try block: if it fails, even for the phone again, the error
  // goes to the caller without another prompt.
  co_return co_await controller->joinStore(code);
}

}  // namespace corvel
