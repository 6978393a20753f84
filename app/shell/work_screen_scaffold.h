#pragma once
// The common frame of the work screens: a header (back button when the router can go back, the
// title, the live-connection dot, the store switch for staff who may open and close the store, the
// screen's own actions) that pulses once each time the store is closed from this device, then the
// permissions-failed banner and the body, which takes the remaining height.

#include "platform/reactive/consumer.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace corvel {

class PulseFade;
class StoreOpenToggle;

class WorkScreenScaffold final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int pulseDelayMs = 140;
  static constexpr int dotSize = 10;

  // Takes ownership of body and actions. Made inside the view that shows it: its children watch
  // providers from their construction on.
  WorkScreenScaffold(const QString& title, QWidget* body, const QList<QWidget*>& actions = {},
                     QWidget* parent = nullptr);

  PulseFade* header() const { return pulse_; }
  QWidget* body() const { return body_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void updateView();

  QToolButton* back_;
  QLabel* title_;
  QWidget* dot_;
  StoreOpenToggle* toggle_;
  PulseFade* pulse_;
  QWidget* bodyBox_;
  QWidget* body_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
