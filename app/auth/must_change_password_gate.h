#pragma once
// The forced password change over the app. It shows the page below unchanged; while the session
// says that the password must be changed and somebody is signed in, it keeps the forced form open
// over the window (hidden or shown): a form closed without a change comes back at the next turn.
// Only a successful change lowers the flag here (the sign-out resets lower it too); a sign-out
// closes the form.

#include "app/ui/pass_through_view.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>

namespace corvel {

class ModalRoute;

class MustChangePasswordGate final : public PassThroughView {
  Q_OBJECT
 public:
  explicit MustChangePasswordGate(QWidget* child, QWidget* parent = nullptr);

  // The forced form the gate shows now; null when none is open.
  ModalRoute* forcedRoute() const;

 private:
  void updateView();
  [[nodiscard]] QCoro::Task<> awaitForcedForm(ModalRoute* route);

  QPointer<ModalRoute> route_;
  bool showing_ = false;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
