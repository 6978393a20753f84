#include "app/auth/login/open_forgot_password.h"

#include "platform/router/router.h"

#include <QPointer>

namespace corvel {

QCoro::Task<bool> openForgotPassword(QWidget* context, QString email) {
  QPointer<platform::Router> router = platform::Router::of(context);
  if (!router) co_return false;
  const QVariant result = co_await router->push(QString::fromLatin1(forgotPasswordPath), email);
  co_return result.typeId() == QMetaType::Bool && result.toBool();
}

}  // namespace corvel
