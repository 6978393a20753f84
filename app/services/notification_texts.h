#pragma once
// The texts of the desktop notifications, the staff-call notices and the notifications-off banner.

#include "app/core/l10n/app_localizations.h"

namespace corvel::notification_texts {

inline constexpr TextPair newOrderTitle{"Corvel Nhân viên", "Corvel Staff"};
inline constexpr TextPair newOrderBody{"Có đơn hàng mới", "New order received"};

// "Bàn " + name + " gọi nhân viên" / "Table " + name + " is calling staff".
inline constexpr TextPair staffCallTitle{"Bàn %1 gọi nhân viên", "Table %1 is calling staff"};
inline constexpr TextPair guestWantsToOrder{"Khách muốn gọi món", "Guest wants to order"};
inline constexpr TextPair guestWantsToPay{"Khách muốn thanh toán", "Guest wants to pay"};
inline constexpr TextPair guestNeedsHelp{"Khách cần hỗ trợ", "Guest needs help"};

inline constexpr TextPair notificationsOff{"App sẽ không báo gì", "The app won't alert you"};
inline constexpr TextPair turnOnNotifications{"Bật thông báo", "Turn on notifications"};

}  // namespace corvel::notification_texts
