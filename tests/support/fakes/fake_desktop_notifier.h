#pragma once
// Desktop notifications without a notification system: they record what the app showed, answer
// what a test set, and let a test tap.

#include "platform/desktop/desktop_notifier.h"

#include <QList>
#include <exception>

namespace corvel::test {

class FakeDesktopNotifier final : public platform::DesktopNotifier {
  Q_OBJECT
 public:
  [[nodiscard]] QCoro::Task<> initialize(platform::DesktopNotifierSetup given) override {
    ++initializeCalls;
    setup = std::move(given);
    if (initializeFailure) std::rethrow_exception(initializeFailure);
    co_return;
  }
  [[nodiscard]] QCoro::Task<> show(platform::DesktopNotification notification) override {
    if (showFailure) std::rethrow_exception(showFailure);
    shown.append(std::move(notification));
    co_return;
  }
  std::optional<bool> enabled() const override { return answer; }

  void tap(const QString& payload) { Q_EMIT activated(payload); }

  int initializeCalls = 0;
  platform::DesktopNotifierSetup setup;
  QList<platform::DesktopNotification> shown;
  std::optional<bool> answer;
  std::exception_ptr initializeFailure;
  std::exception_ptr showFailure;
};

}  // namespace corvel::test
