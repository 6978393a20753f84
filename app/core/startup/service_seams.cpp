#include "app/core/startup/service_seams.h"

#include "app/core/startup/splash_screen.h"

#include <QVBoxLayout>

namespace corvel {

std::shared_ptr<platform::Router> buildAppRouter(platform::Ref) {
  platform::Route splash;
  splash.path = QStringLiteral("/splash");
  splash.builder = [](const platform::RouterState&) -> QWidget* { return new SplashScreen; };
  platform::RouterConfig config;
  config.routes.push_back(std::move(splash));
  config.initialLocation = QStringLiteral("/splash");
  return std::make_shared<platform::Router>(std::move(config));
}

QCoro::Task<> LocalNotificationService::ensureInitialized() { co_return; }
QCoro::Task<> PushService::init() { co_return; }
QCoro::Task<> BellPlayer::preloadBell() { co_return; }

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref) { co_return QList<Order>{}; }

PassThroughView::PassThroughView(QWidget* child, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setChild(child);
}

void PassThroughView::setChild(QWidget* child) {
  if (child == child_) return;
  delete child_;
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

}  // namespace corvel
