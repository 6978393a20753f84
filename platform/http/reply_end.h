#pragma once
// Waits for a reply to finish, or to be destroyed with its network manager (QCoro's own awaiter of a
// reply would then never resume, and the waiting coroutine's frame would stay for good). After a
// destruction the wait ends on the next turn of the event loop, outside the manager's destructor.
//
//   co_await ReplyEnd(reply);
//   if (!guardedReply) ...  // gone with its manager

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

namespace corvel::platform::http {

class ReplyEnd {
 public:
  explicit ReplyEnd(QNetworkReply* reply) : reply_(reply) {}
  bool await_ready() const noexcept { return !reply_ || reply_->isFinished(); }
  void await_suspend(std::coroutine_handle<> waiting) {
    auto resumed = std::make_shared<bool>(false);
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [waiting, resumed] {
      if (std::exchange(*resumed, true)) return;
      waiting.resume();
    });
    QObject::connect(reply_, &QObject::destroyed, [waiting, resumed] {
      if (std::exchange(*resumed, true)) return;
      QTimer::singleShot(0, [waiting] { waiting.resume(); });
    });
  }
  void await_resume() const noexcept {}

 private:
  QPointer<QNetworkReply> reply_;
};

}  // namespace corvel::platform::http
