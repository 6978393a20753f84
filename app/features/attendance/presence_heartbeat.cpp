/*
 * Checks on a periodic tick and on a return to the app whether a presence request is due, and
 * sends it through a replaceable sender. Both paths run `beat`, where a chain of checks comes
 * before the request and only the required gap differs. The state moves to the new time after a
 * success alone, so a failed beat does not use up the gap. `busy_` keeps two requests from
 * overlapping while one is awaited.
 */
#include "app/features/attendance/presence_heartbeat.h"

#include "app/auth/auth_providers.h"
#include "app/auth/session_state.h"
#include "app/core/errors/server_error.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/core/log/debug_log.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/attendance_repository.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "platform/reactive/provider_container.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>

namespace corvel {
namespace {

constexpr char presenceLogTag[] = "[nhip-ca] ";

// The repository comes in by value, so the coroutine holds its share until the request ends, even
// if the provider has dropped it by then.
QCoro::Task<> sendPresenceThrough(std::shared_ptr<AttendanceRepository> repository) {
  co_await repository->sendPresence();
}

}  // namespace

void PresenceHeartbeat::start() {
  if (timer_.isActive()) return;
  const QPointer<PresenceHeartbeat> self(this);
  // The callback holds a guarded pointer, so a tick that comes after the notifier is gone does
  // nothing.
  timer_ = ref().read(sessionSchedulerProvider)->periodic(presenceTickPeriod, [self] {
    if (self) platform::spawn(self->beat(false), QString::fromUtf8(presenceLogTag));
  });
  resumed_ = new AppResumedSource(this);
  connect(resumed_, &AppResumedSource::resumed, this,
          [this] { platform::spawn(beat(true), QString::fromUtf8(presenceLogTag)); });
}

QCoro::Task<> PresenceHeartbeat::beat(bool resume) {
  if (!mounted() || busy_) co_return;
  const platform::Ref ref = this->ref();
  if (!ref.read(currentStaffProvider).signedIn()) co_return;
  // Only a status that is there already: a beat never loads it.
  if (!ref.exists(attendanceStatusProvider)) co_return;
  const platform::AsyncValue<AttendanceStatus> status = ref.read(attendanceStatusProvider);
  if (!status.hasValue() || !status.value().onShift) co_return;
  // An empty reading also differs from the active state, so no beat goes out without a GUI
  // application.
  if (ref.read(lifecycleStateReaderProvider)() != Qt::ApplicationActive) co_return;
  // Taken before the request but stored after it succeeds: the next gap counts from the sending,
  // not from the answer.
  const QDateTime now = ref.read(deviceClockProvider)->now();
  const std::chrono::milliseconds gap = resume ? presenceResumeGap : presenceTimerGap;
  // After a beat at 10:00:00, a tick at 10:04:00 finds 240000 ms, less than 300000, and stops; a
  // resume at 10:01:30 finds 90000 ms against 60000 and goes on. With no last beat, nothing holds
  // it back.
  if (const std::optional<QDateTime>& last = state(); last && last->msecsTo(now) < gap.count()) co_return;

  const PresenceSender send = ref.read(presenceSenderProvider);
  const QPointer<PresenceHeartbeat> self(this);
  // No await lies between the test of `busy_` at the top and this line, so a second beat on the
  // same thread cannot slip in.
  busy_ = true;
  // Clears the flag on every way out, also when another kind of exception passes through; a flag
  // left set would block all later beats.
  const auto idle = qScopeGuard([self] {
    if (self) self->busy_ = false;
  });
  try {
    co_await send();
  } catch (const platform::http::HttpError& error) {
    // The notifier may have gone during the await, so it is checked before the state is touched.
    if (!self || !self->mounted()) co_return;
    if (error.status() == 409 && errorCodeOf(error) == QStringLiteral("ATTENDANCE_NOT_CLOCKED_IN")) {
      // Forgetting the last beat lets the first one after a new clock-in go without waiting out
      // the old gap.
      self->setState(std::nullopt);
      ref.invalidate(attendanceStatusProvider);
      co_return;
    }
    debugLog(presenceLogTag, QStringLiteral("gửi nhịp lỗi: ") + platform::http::httpErrorTypeName(error.type()) +
                                 QLatin1Char(' ') + QString::number(error.status()));
    co_return;
  }
  if (self && self->mounted()) self->setState(now);
}

const platform::NotifierProvider<PresenceHeartbeat> presenceHeartbeatProvider{
    {.name = QStringLiteral("presenceHeartbeatProvider")}};

const platform::Provider<PresenceSender> presenceSenderProvider{
    [](platform::Ref ref) -> PresenceSender {
      platform::ProviderContainer* container = &ref.container();
      // The repository is read at each call, not when the sender is built; the container must
      // outlive the sender.
      return [container] { return sendPresenceThrough(container->read(attendanceRepositoryProvider)); };
    },
    {.name = QStringLiteral("presenceSenderProvider")}};

const platform::Provider<LifecycleStateReader> lifecycleStateReaderProvider{
    [](platform::Ref) -> LifecycleStateReader {
      return []() -> std::optional<Qt::ApplicationState> {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
        return QGuiApplication::applicationState();
      };
    },
    {.name = QStringLiteral("lifecycleStateReaderProvider")}};

}  // namespace corvel
