#pragma once
// Opens the invite-code road (openJoinStoreScanner) for one page, one at a time: a second open
// while the first runs (the phone check, the prompt, the sheet) does nothing.

#include "app/features/account/join_store_scan_sheet.h"
#include "platform/async/scheduler.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace corvel {

class JoinScannerLauncher {
 public:
  // The scheduler must outlive the page.
  JoinScannerLauncher(QWidget* page, platform::Scheduler& scheduler) : page_(page), scheduler_(scheduler) {}

  bool isOpen() const { return *open_; }
  void open(InviteCodeHandler onCode);

 private:
  QPointer<QWidget> page_;
  platform::Scheduler& scheduler_;
  // Shared with the running road, which clears it when it ends (also after the page went).
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
};

}  // namespace corvel
