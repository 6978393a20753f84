/*
 * Runs up to three awaited steps in order: the phone check, the phone dialog if a number is
 * needed, and the invite sheet. The page can be destroyed during any of them, so `context` is
 * tested again before each further use. A dialog closed without saving ends the flow, and no sheet
 * opens.
 */
#include "app/features/account/open_join_store_scanner.h"

#include "app/features/account/add_phone_dialog.h"
#include "app/features/account/platform_account_provider.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "platform/async/time_limit.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// Whether the account has an identity record without a phone; any failure, the time limit
// included, counts as no.
QCoro::Task<bool> phoneNeeded(QPointer<platform::ProviderContainer> container, platform::Scheduler& scheduler) {
  if (!container) co_return false;
  try {
    QCoro::Task<PlatformAccount> account = container->future(platformAccountProvider);
    const PlatformAccount read =
        co_await platform::withTimeLimit(std::move(account), phoneCheckLimit, scheduler, QStringLiteral("[ho-so] "));
    // Without an identity record there is nowhere to store a number, so none is asked for.
    co_return read.hasIdentity && !read.hasPhone;
  } catch (...) {
  }
  co_return false;
}

}  // namespace

QCoro::Task<> openJoinStoreScanner(QPointer<QWidget> context, InviteCodeHandler onCode,
                                   platform::Scheduler& scheduler) {
  const QPointer<platform::ProviderContainer> container = context ? platform::providerContainerOf(context) : nullptr;
  const bool needed = co_await phoneNeeded(container, scheduler);
  if (!context) co_return;
  if (needed) {
    const bool saved = co_await showAddPhoneDialog(context);
    if (!saved || !context) co_return;
  }
  platform::Scheduler* timers = &scheduler;
  // The builder is handed over to the sheet, so it holds its own copy of the handler and a plain
  // pointer to the scheduler.
  ModalBuilder builder = [onCode, timers](ModalRoute* route) -> QWidget* {
    return new JoinStoreScanSheet(route, onCode, *timers, route);
  };
  QCoro::Task<std::optional<bool>> sheet = showAppBottomSheet<bool>(std::move(builder), context, true);
  (void)co_await std::move(sheet);
}

}  // namespace corvel
