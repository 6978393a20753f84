/*
 * Lays the tour over the routed pages and takes it away again, by the staff member, the
 * permissions and the seen flag. The tour's callback just marks the flag; the changed state brings
 * updateView back, which removes the tour.
 */
#include "app/shell/welcome_tour_gate.h"

#include "app/auth/session_state.h"
#include "app/shell/welcome_tour/welcome_tour.h"
#include "app/shell/welcome_tour/welcome_tour_seen.h"

#include <QEvent>
#include <QStackedLayout>

namespace corvel {

WelcomeTourGate::WelcomeTourGate(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget), stack_(new QStackedLayout(this)) {
  stack_->setStackingMode(QStackedLayout::StackAll);
  stack_->addWidget(child_);
  // Outside a provider scope there is nothing to watch yet; the parent change that brings the gate
  // into one schedules the update in event().
  if (platform::providerContainerOf(this)) updateView();
}

WelcomeTour* WelcomeTourGate::tour() const { return tour_; }

bool WelcomeTourGate::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange && platform::providerContainerOf(this)) consumer_.scheduleUpdate();
  return handled;
}

void WelcomeTourGate::updateView() {
  if (!platform::providerContainerOf(this)) return;
  const CurrentStaff current = consumer_.watch(currentStaffProvider);
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const platform::AsyncValue<bool> seen = consumer_.watch(welcomeTourSeenProvider);
  // isData() is tested first, so value() is not asked for while the flag loads or after it failed.
  const bool show = current.hasStore() && !permissions.isEmpty() && seen.isData() && !seen.value();
  if (show && !tour_) {
    tour_ = new WelcomeTour([this] { consumer_.notifier(welcomeTourSeenProvider).markWelcomeTourSeen(); }, this);
    stack_->addWidget(tour_);
    stack_->setCurrentWidget(tour_);
  } else if (!show && tour_) {
    // Its own button may be the one that ended it: it goes on the next turn.
    WelcomeTour* ending = tour_;
    tour_ = nullptr;
    stack_->removeWidget(ending);
    ending->hide();
    ending->deleteLater();
    stack_->setCurrentWidget(child_);
  }
}

}  // namespace corvel
