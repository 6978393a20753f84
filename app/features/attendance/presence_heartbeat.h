#pragma once
// The presence beat: while a staff member is on shift and the app is in the foreground, the client
// tells the server now and then that the person is still there (POST "/attendance/presence"). The
// timer sends at most one beat every five minutes, a return to the app one when the last accepted
// beat is a minute old. The server's answer that the person is not clocked in reloads the
// attendance status. The app root starts it once; it runs for the container's life.

#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <chrono>
#include <functional>
#include <optional>

namespace corvel {

class AppResumedSource;

// Sends one beat.
using PresenceSender = std::function<QCoro::Task<>()>;
// The application's state as Qt reports it; none without a GUI application.
using LifecycleStateReader = std::function<std::optional<Qt::ApplicationState>()>;

inline constexpr std::chrono::seconds presenceTickPeriod{60};
// The least time since the last accepted beat for a beat of the timer, and of a return to the app.
inline constexpr std::chrono::seconds presenceTimerGap{300};
inline constexpr std::chrono::seconds presenceResumeGap{60};

// State: the device time of the last accepted beat. `start` is virtual so that tests can put a
// recording stand-in in.
class PresenceHeartbeat : public platform::Notifier<std::optional<QDateTime>> {
 public:
  std::optional<QDateTime> build() override { return std::nullopt; }

  // The timer and the listener of returns to the app; does nothing when they run already.
  virtual void start();
  // One attempt; sends nothing unless the staff member is signed in, on shift by the loaded
  // status, the app is active and the last accepted beat is old enough. A failure of the request
  // is logged and the next tick tries again; any other failure goes on to the caller.
  [[nodiscard]] QCoro::Task<> beat(bool resume = false);

  bool busy() const { return busy_; }

 private:
  platform::TimerHandle timer_;
  AppResumedSource* resumed_ = nullptr;
  bool busy_ = false;
};

extern const platform::NotifierProvider<PresenceHeartbeat> presenceHeartbeatProvider;
// Sends one beat through the attendance repository of the moment.
extern const platform::Provider<PresenceSender> presenceSenderProvider;
extern const platform::Provider<LifecycleStateReader> lifecycleStateReaderProvider;

}  // namespace corvel
