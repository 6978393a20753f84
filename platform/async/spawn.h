#pragma once
// Starts a task that nobody awaits. What it throws is caught: logged under `tag` ("[ws] ", …) and
// handed to the uncaught-error handler (platform/async/uncaught_error.h), so an exception never
// leaves a slot, a timer callback or the event loop. ObjectGone (the awaiting object was
// destroyed, see guard.h) only writes a debug line.
//
//   spawn(controller->startupGate(), "[auth] ");

#include "platform/async/guard.h"
#include "platform/async/uncaught_error.h"

#include <QCoroTask>
#include <QDebug>
#include <QString>
#include <utility>

namespace corvel::platform {
namespace detail {

// Started and then dropped by its caller (it runs on by itself), so it is not [[nodiscard]].
template <typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QString tag) {
  try {
    co_await task;
  } catch (const ObjectGone&) {
    qDebug().noquote().nospace() << tag << "bỏ dở: đối tượng đang chờ đã bị huỷ";
  } catch (...) {
    reportUncaughtError(tag, std::current_exception());
  }
}

}  // namespace detail

template <typename T>
void spawn(QCoro::Task<T> task, QString tag) {
  detail::runDetached(std::move(task), std::move(tag));
}

}  // namespace corvel::platform
