/*
 * Decides which page covers the app from the auth status, and presents a failed session restore.
 * SessionGate keeps its pages in one stacked layout and switches between them whenever the watched
 * status changes. RestoreFailedScreen watches the recorded restore failure in the same way and
 * rebuilds its message view from it. Its buttons only start coroutines on the session controller;
 * neither touches the gate, which moves on when the status provider changes.
 */
#include "app/auth/session_gate.h"

#include "app/auth/auth_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/net/retry_interceptor.h"
#include "app/ui/states/error_retry_view.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvel {

bool restoreRetryOffered(const RestoreFailure& failure) {
  // A failure without a recorded error gets no Retry, and isTransientError is never asked about an
  // empty one. A 503 reply gives true, but the same error with timedOut set gives false.
  return !failure.timedOut && failure.error && isTransientError(failure.error);
}

// ---- RestoreFailedScreen ---------------------------------------------------------------------

RestoreFailedScreen::RestoreFailedScreen(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), logout_(new QPushButton(this)) {
  setObjectName(QStringLiteral("restore-failed-screen"));
  logout_->setObjectName(QStringLiteral("restore-failed-logout"));
  logout_->setFlat(true);

  // The equal stretches at both ends centre the group vertically. The spacing sits at index 1,
  // where updateView later inserts the failure view, so the gap ends up between that view and the
  // logout button.
  column_->addStretch(1);
  column_->addSpacing(24);
  column_->addWidget(logout_, 0, Qt::AlignHCenter);
  column_->addStretch(1);

  connect(logout_, &QPushButton::clicked, this, &RestoreFailedScreen::logout);
  updateView();
}

void RestoreFailedScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void RestoreFailedScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  const std::optional<RestoreFailure> failure = consumer_.watch(sessionRestoreErrorProvider);
  const QString message =
      failure && failure->error ? errorMessage(failure->error, texts) : texts.text(auth_texts::restoreFailedDefault);
  const bool retryOffered = failure && restoreRetryOffered(*failure);
  const QString retryLabel = texts.text(auth_texts::retry);
  logout_->setText(texts.text(auth_texts::logout));
  // The logout label is set before this return, so it follows a language change even when the
  // failure view can stay. The first run always builds, because failureView_ is still null.
  if (failureView_ && message == shownMessage_ && retryOffered == shownRetry_ && retryLabel == shownRetryLabel_) {
    return;
  }
  if (failureView_) {
    // Its Retry may be the one running this update: let go of it, delete it on the next turn.
    failureView_->hide();
    // Losing its parent also takes the view out of the layout, so index 1 is free again for the
    // replacement.
    failureView_->setParent(nullptr);
    failureView_->deleteLater();
  }
  std::function<void()> action;
  if (retryOffered) action = [this] { retry(); };
  failureView_ = new ErrorRetryView(message, std::move(action), retryLabel, this);
  // A vertical Maximum keeps the view at its size hint, leaving the spare height to the stretches.
  failureView_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  column_->insertWidget(1, failureView_);
  shownMessage_ = message;
  shownRetry_ = retryOffered;
  shownRetryLabel_ = retryLabel;
}

void RestoreFailedScreen::retry() {
  // The click reads the controller without subscribing to it, and the slot returns while the gate
  // is still running.
  platform::spawn(consumer_.read(sessionControllerProvider)->startupGate(), QStringLiteral("[auth] "));
}

void RestoreFailedScreen::logout() {
  platform::spawn(consumer_.read(sessionControllerProvider)->logout(), QStringLiteral("[auth] "));
}

// ---- SessionGate -----------------------------------------------------------------------------

SessionGate::SessionGate(QWidget* child, QWidget* parent, SplashFactory makeSplash)
    : QWidget(parent),
      child_(child),
      splash_(makeSplash ? makeSplash() : new QWidget),
      restoreFailed_(nullptr),
      stack_(new QStackedLayout(this)) {
  setObjectName(QStringLiteral("session-gate"));
  // Without a routed app an empty widget takes its place, so the stack has a page for the
  // signed-in and signed-out states.
  if (!child_) child_ = new QWidget;
  if (splash_->objectName().isEmpty()) splash_->setObjectName(QStringLiteral("session-splash"));
  stack_->addWidget(child_);
  stack_->addWidget(splash_);
  // The child was added first and is therefore the current page; this picks the right one before
  // the constructor returns.
  updateView();
}

bool SessionGate::showsSplash() const { return stack_->currentWidget() == splash_; }

bool SessionGate::showsChild() const { return stack_->currentWidget() == child_; }

void SessionGate::updateView() {
  switch (consumer_.watch(authStatusProvider)) {
    case AuthStatus::unknown: stack_->setCurrentWidget(splash_); break;
    case AuthStatus::khongKhoiPhucDuoc:
      // Few starts fail to restore: the screen is not built before one does.
      if (!restoreFailed_) {
        restoreFailed_ = new RestoreFailedScreen(this);
        stack_->addWidget(restoreFailed_);
      }
      // Once built, the screen stays in the stack and is reused for a later failure.
      stack_->setCurrentWidget(restoreFailed_);
      break;
    case AuthStatus::authenticated:
    case AuthStatus::unauthenticated: stack_->setCurrentWidget(child_); break;
  }
}

}  // namespace corvel
