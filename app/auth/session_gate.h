#pragma once
// What covers the routed app while the session is not settled: the splash screen until the
// start-up gate has decided, and the restore-failed screen when a stored session could not be
// restored (built the first time it is needed). Signed in or signed out, the routed app shows.

#include "platform/reactive/consumer.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;
class QVBoxLayout;
class QStackedLayout;

namespace corvel {

class ErrorRetryView;
struct RestoreFailure;

// Whether a Retry is offered for the recorded restore failure: never after the time limit, and
// otherwise only for a passing failure (HTTP 429 or 5xx, or no reply after a connection error or
// a connect or receive time-out).
bool restoreRetryOffered(const RestoreFailure& failure);

// The message of the recorded error (errorMessage), or the connection text without one, in the
// kit's error view; its Retry (runs the start-up gate again) only as restoreRetryOffered says;
// Logout always, 24 px below.
class RestoreFailedScreen final : public QWidget {
  Q_OBJECT
 public:
  explicit RestoreFailedScreen(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void retry();
  void logout();

  QVBoxLayout* column_;
  QPushButton* logout_;
  QPointer<ErrorRetryView> failureView_;  // rebuilt when its message or its Retry changes
  QString shownMessage_;
  QString shownRetryLabel_;
  bool shownRetry_ = false;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

class SessionGate final : public QWidget {
  Q_OBJECT
 public:
  using SplashFactory = std::function<QWidget*()>;
  // Takes `child` (the routed app) in. makeSplash builds the splash screen; a plain view without it.
  explicit SessionGate(QWidget* child, QWidget* parent = nullptr, SplashFactory makeSplash = {});
  QWidget* child() const { return child_; }
  // Whether the splash covers the app; whether the routed app shows.
  bool showsSplash() const;
  bool showsChild() const;

 private:
  void updateView();

  QWidget* child_;
  QWidget* splash_;
  RestoreFailedScreen* restoreFailed_;
  QStackedLayout* stack_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
