#pragma once
// How a page obtains an invite code: it asks first for a missing phone number (when the platform
// account can be read within a time limit and says that one is needed), then opens the invite
// sheet, which hands the code to `onCode`. Completes when the sheet has closed.

#include "app/features/account/join_store_scan_sheet.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace corvel {

// How long the platform account may take before the sheet opens without asking for the phone.
inline constexpr std::chrono::milliseconds phoneCheckLimit{3000};

// The scheduler runs the time limit and the sheet's timer and must outlive them.
[[nodiscard]] QCoro::Task<> openJoinStoreScanner(QPointer<QWidget> context, InviteCodeHandler onCode,
                                                 platform::Scheduler& scheduler = platform::systemScheduler());

}  // namespace corvel
