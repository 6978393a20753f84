/*
 * Starts the scanner road for a page and uses a shared flag to refuse a second start while one
 * runs.
 */
#include "app/features/account/join_scanner_launcher.h"

#include "app/features/account/open_join_store_scanner.h"
#include "platform/async/spawn.h"

namespace corvel {
namespace {

QCoro::Task<> runJoinScanner(QPointer<QWidget> page, InviteCodeHandler onCode, platform::Scheduler& scheduler,
                             std::shared_ptr<bool> open) {
  co_await openJoinStoreScanner(std::move(page), std::move(onCode), scheduler);
  *open = false;
}

}  // namespace

void JoinScannerLauncher::open(InviteCodeHandler onCode) {
  if (*open_ || !page_) return;
  *open_ = true;
  // Spawned after the flag is set: a road ending at once would otherwise clear it too early.
  platform::spawn(runJoinScanner(page_, std::move(onCode), scheduler_, open_), QStringLiteral("[ho-so] "));
}

}  // namespace corvel
