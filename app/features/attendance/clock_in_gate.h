#pragma once
// Work in the shop is offered only to a staff member on shift. ClockInGate wraps the content of a
// work screen and puts NotClockedInView in its place while the loaded attendance status says off
// shift; ensureClockedIn is the same check for an action, before it writes anything. Both fail
// open: while the status loads, or when it could not be loaded, nothing is blocked.

#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace corvel {

class GradientButton;
class PlainLabel;

namespace platform {
class ProviderContainer;
}

// The clock-in or clock-out control driven by the attendance status: nothing while it loads, the
// failure with Retry ("clock-status-error") when it could not be loaded, the on-shift banner while
// a shift with its clock-in time is open, else a button that clocks in or out (disabled, with a
// ring in place of its label, while a clock action runs).
class ClockInButton final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int buttonWidth = 220;

  // Build it with a parent inside the app's provider and localization scopes.
  explicit ClockInButton(QWidget* parent);

  // The control shown now (null while the status loads).
  QWidget* shown() const { return shown_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void show(QWidget* view, const QString& key);
  void onButtonPressed(bool onShift);

  QPointer<QWidget> shown_;
  QString shownKey_;
  QStackedLayout* stack_;
  platform::Consumer consumer_;  // last: destroyed first
};

// The blocked work screen: a timer icon, the sentence that the staff member is not clocked in, how
// to start, and the ClockInButton. Fills the height it is given and scrolls when taller.
class NotClockedInView final : public QWidget {
  Q_OBJECT
 public:
  explicit NotClockedInView(QWidget* parent);

  ClockInButton* button() const { return button_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();

  PlainLabel* title_;
  PlainLabel* line_;
  ClockInButton* button_;
};

class ClockInGate final : public QWidget {
  Q_OBJECT
 public:
  // Takes the child (owned). It stays alive while hidden behind the not-clocked-in view.
  ClockInGate(QWidget* child, QWidget* parent);

  QWidget* child() const { return child_; }
  bool isBlocking() const;
  // The not-clocked-in view; null until it was first needed.
  NotClockedInView* notClockedInView() const { return blocked_; }

 private:
  void updateView();

  QWidget* child_;
  NotClockedInView* blocked_ = nullptr;
  QStackedLayout* stack_;
  platform::Consumer consumer_;  // last: destroyed first
};

// True when the caller may go on: the status is not loaded (yet), or says on shift. Otherwise it
// shows the not-clocked-in error dialog on the window of `context` and gives false once it is
// closed. Reads the status once, without a request.
[[nodiscard]] QCoro::Task<bool> ensureClockedIn(QWidget* context, platform::ProviderContainer& container);

}  // namespace corvel
