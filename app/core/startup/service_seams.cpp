#include "app/core/startup/service_seams.h"

#include <QVBoxLayout>

namespace corvel {

QCoro::Task<> SessionController::startupGate() { co_return; }
QCoro::Task<> SessionController::onAppResumed() { co_return; }
QCoro::Task<> LocalNotificationService::ensureInitialized() { co_return; }
QCoro::Task<> PushService::init() { co_return; }
QCoro::Task<> BellPlayer::preloadBell() { co_return; }

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref) { co_return QList<Order>{}; }

PassThroughView::PassThroughView(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child_) layout->addWidget(child_);
}

}  // namespace corvel
