#pragma once
// The notification of a staff call from the store socket: which table calls and why; a tap opens
// the tables. Each call has its own notification, and a repeated notice of the same call replaces
// it.

#include "app/auth/staff.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

class AppLocalizations;
class LocalNotificationService;

inline constexpr char staffCallRoute[] = "/tables";
inline constexpr char staffCallTagPrefix[] = "STAFF_CALL";

// Whether the permissions let the staff member see staff calls: "tables" or "orders".
bool canSeeStaffCalls(const PermissionSet& permissions);

// What the guest wants: "ORDER", "PAYMENT", anything else (or none) asks for help.
QString staffCallReasonText(const AppLocalizations& texts, const std::optional<QString>& reason);

// Shows the notice of the call in `data` ("call_id", "table_name", "reason"), in Vietnamese
// without a text object. False, and nothing shown, without a call id.
[[nodiscard]] QCoro::Task<bool> showStaffCallNotification(const AppLocalizations* texts,
                                                          std::shared_ptr<LocalNotificationService> notifications,
                                                          nlohmann::json data);

}  // namespace corvel
