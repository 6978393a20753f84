/*
 * Gives the shell's placeholders their bodies: banners of zero height and loaders that finish with
 * an empty result. Logout is the part that acts, as a spawned coroutine on the session controller.
 */
#include "app/shell/shell_seams.h"

#include "app/auth/session_controller.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// The shared_ptr is taken by value, so the coroutine itself keeps the controller alive until the
// logout ends.
QCoro::Task<> logoutWith(std::shared_ptr<SessionController> controller, bool allDevices) {
  if (allDevices) {
    co_await controller->logoutAllDevices();
  } else {
    co_await controller->logout();
  }
}

}  // namespace

SystemNoticeBanner::SystemNoticeBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("system-notice-banner"));
  setFixedHeight(0);
}

NotificationsOffBanner::NotificationsOffBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("notifications-off-banner"));
  setFixedHeight(0);
}

QCoro::Task<QList<TableStatus>> loadTablesStatus(platform::Ref) { co_return QList<TableStatus>{}; }

// An empty optional means no record, which differs from a record with an empty position name.
QCoro::Task<std::optional<EmployeeRecord>> loadEmployeeRecord(platform::Ref) {
  co_return std::optional<EmployeeRecord>();
}

void confirmLogout(QWidget*, platform::ProviderContainer& container, bool allDevices) {
  // The controller is read before the task starts, so the task holds no reference to the
  // container.
  platform::spawn(logoutWith(container.read(sessionControllerProvider), allDevices), QStringLiteral("[auth] "));
}

}  // namespace corvel
