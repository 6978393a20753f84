#include "app/auth/confirm_logout.h"

#include "app/auth/session_controller.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

QCoro::Task<> logoutWith(std::shared_ptr<SessionController> controller, bool allDevices) {
  if (allDevices) {
    co_await controller->logoutAllDevices();
  } else {
    co_await controller->logout();
  }
}

}  // namespace

void confirmLogout(QWidget*, platform::ProviderContainer& container, bool allDevices) {
  platform::spawn(logoutWith(container.read(sessionControllerProvider), allDevices), QStringLiteral("[auth] "));
}

}  // namespace corvel
