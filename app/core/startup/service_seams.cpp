/*
 * Holds the bodies that complete at once without doing anything, and the wrapper view that owns a
 * single child.
 */
#include "app/core/startup/service_seams.h"

#include <QVBoxLayout>

namespace corvel {

QCoro::Task<> LocalNotificationService::ensureInitialized() { co_return; }
QCoro::Task<> PushService::init() { co_return; }
QCoro::Task<> BellPlayer::preloadBell() { co_return; }

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref) { co_return QList<Order>{}; }

PassThroughView::PassThroughView(QWidget* child, QWidget* parent) : QWidget(parent) {
  // The layout must exist before setChild, which adds the child through layout().
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setChild(child);
}

void PassThroughView::setChild(QWidget* child) {
  // Without this return, setting the current child again would delete it and then add the dangling
  // pointer.
  if (child == child_) return;
  delete child_;
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

}  // namespace corvel
