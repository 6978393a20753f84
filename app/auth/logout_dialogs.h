#pragma once
// The questions of a sign-out: this device, all devices, and the one for a staff member who is on
// shift. Each is an AppDialog at most 368 by 756; its buttons close its route with their result,
// and closing it without a button (Escape) gives none, which callers read as Cancel.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace corvel {

class ModalRoute;

namespace logout_texts {
inline constexpr TextPair logoutTitle{"Đăng xuất", "Logout"};
inline constexpr TextPair logoutMessage{"Đăng xuất khỏi thiết bị này?", "Sign out of this device?"};
inline constexpr TextPair cancel{"Huỷ", "Cancel"};
inline constexpr TextPair logout{"Đăng xuất", "Logout"};
inline constexpr TextPair logoutAllTitle{"Đăng xuất khỏi mọi thiết bị?", "Sign out of all devices?"};
inline constexpr TextPair logoutAllMessage{
    "Mọi máy đang đăng nhập tài khoản này — kể cả máy này — sẽ bị đăng xuất. Dùng khi bạn nghi có người khác "
    "đang dùng tài khoản.",
    "Every device signed in to this account — including this one — will be signed out. Use this if you think "
    "someone else is using your account."};
inline constexpr TextPair logoutAll{"Đăng xuất tất cả", "Sign out everywhere"};
inline constexpr TextPair onShiftMessage{
    "Bạn đang trong ca. Đăng xuất mà không kết thúc ca thì ca vẫn được tính giờ cho tới lần đăng nhập sau.",
    "You are on shift. Logging out without clocking out keeps the shift running until you sign in again."};
inline constexpr TextPair logoutAnyway{"Vẫn đăng xuất", "Log out anyway"};
inline constexpr TextPair clockOutThenLogout{"Kết thúc ca rồi đăng xuất", "Clock out, then log out"};
inline constexpr TextPair clockOutFailed{"Không kết thúc ca được", "Could not clock out"};
inline constexpr TextPair logoutAllFailed{
    "Chưa đăng xuất được các thiết bị khác — bạn vẫn đang đăng nhập. Hãy thử lại.",
    "Couldn't sign out your other devices — you're still signed in. Please try again."};
}  // namespace logout_texts

// "Cancel" gives false, "Logout" true.
class LogoutConfirmDialog : public AppDialog {
  Q_OBJECT
 public:
  explicit LogoutConfirmDialog(ModalRoute* route);
};

// "Cancel" gives false, "Sign out everywhere" (key "logout-all-confirm") true.
class LogoutAllConfirmDialog : public AppDialog {
  Q_OBJECT
 public:
  explicit LogoutAllConfirmDialog(ModalRoute* route);
};

// No title; "Cancel" gives "cancel", "Log out anyway" "logout", "Clock out, then log out"
// "clockout".
class OnShiftLogoutDialog : public AppDialog {
  Q_OBJECT
 public:
  explicit OnShiftLogoutDialog(ModalRoute* route);
};

// Open the dialog over the window of `context`; the result once it closes.
[[nodiscard]] QCoro::Task<std::optional<bool>> showLogoutConfirmDialog(QWidget* context);
[[nodiscard]] QCoro::Task<std::optional<bool>> showLogoutAllConfirmDialog(QWidget* context);
[[nodiscard]] QCoro::Task<std::optional<QString>> showOnShiftLogoutDialog(QWidget* context);

}  // namespace corvel
