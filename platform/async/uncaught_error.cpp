#include "platform/async/uncaught_error.h"

#include <QDebug>
#include <stdexcept>
#include <utility>

namespace corvel::platform {
namespace {

UncaughtErrorHandler& handlerSlot() {
  static UncaughtErrorHandler handler;
  return handler;
}

}  // namespace

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler) {
  return std::exchange(handlerSlot(), std::move(handler));
}

QString describeError(const std::exception_ptr& error) {
  if (!error) return QStringLiteral("(không có lỗi)");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("lỗi không rõ loại");
  }
}

void reportUncaughtError(const QString& tag, std::exception_ptr error) noexcept {
  try {
    qDebug().noquote().nospace() << tag << "lỗi không được xử lý: " << describeError(error);
    // A copy, so that a handler that replaces itself does not destroy the function it runs in.
    const UncaughtErrorHandler handler = handlerSlot();
    if (handler) handler(tag, error);
  } catch (...) {
    // Nothing may leave here: the caller is a slot, a timer or the event loop itself.
  }
}

}  // namespace corvel::platform
