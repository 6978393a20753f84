#include "app/auth/session_gate.h"

#include "app/auth/auth_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/net/retry_interceptor.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvel {

bool restoreRetryOffered(const RestoreFailure& failure) {
  return !failure.timedOut && failure.error && isTransientError(failure.error);
}

// ---- RestoreFailedScreen ---------------------------------------------------------------------

RestoreFailedScreen::RestoreFailedScreen(QWidget* parent)
    : QWidget(parent), message_(new QLabel(this)), retry_(new QPushButton(this)), logout_(new QPushButton(this)) {
  setObjectName(QStringLiteral("restore-failed-screen"));
  message_->setObjectName(QStringLiteral("restore-failed-message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setStyleSheet(QStringLiteral("color: #64748B;"));
  retry_->setObjectName(QStringLiteral("restore-failed-retry"));
  retry_->setMinimumHeight(44);
  logout_->setObjectName(QStringLiteral("restore-failed-logout"));
  logout_->setFlat(true);

  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  column->addWidget(message_);
  column->addSpacing(12);
  column->addWidget(retry_, 0, Qt::AlignHCenter);
  column->addSpacing(24);
  column->addWidget(logout_, 0, Qt::AlignHCenter);
  column->addStretch(1);

  connect(retry_, &QPushButton::clicked, this, &RestoreFailedScreen::retry);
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
  message_->setText(failure && failure->error ? errorMessage(failure->error, texts)
                                              : texts.text(auth_texts::restoreFailedDefault));
  retry_->setText(texts.text(auth_texts::retry));
  retry_->setVisible(failure && restoreRetryOffered(*failure));
  logout_->setText(texts.text(auth_texts::logout));
}

void RestoreFailedScreen::retry() {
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
  if (!child_) child_ = new QWidget;
  if (splash_->objectName().isEmpty()) splash_->setObjectName(QStringLiteral("session-splash"));
  stack_->addWidget(child_);
  stack_->addWidget(splash_);
  restoreFailed_ = new RestoreFailedScreen(this);
  stack_->addWidget(restoreFailed_);
  updateView();
}

void SessionGate::updateView() {
  switch (consumer_.watch(authStatusProvider)) {
    case AuthStatus::unknown:
      stack_->setCurrentWidget(splash_);
      break;
    case AuthStatus::khongKhoiPhucDuoc:
      stack_->setCurrentWidget(restoreFailed_);
      break;
    case AuthStatus::authenticated:
    case AuthStatus::unauthenticated:
      stack_->setCurrentWidget(child_);
      break;
  }
}

}  // namespace corvel
