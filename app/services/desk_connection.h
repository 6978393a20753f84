#pragma once
// The desk machine: this installation as the service knows it, by a machine code of its own kept
// in the preferences. After a sign-in (or a restored session) registerDesk registers the machine
// and opens its desk socket; before a sign-out unregisterDesk closes the socket and deregisters
// it. A failed registration is tried again after 1, 2, 4, … 60 s; the old socket stays until a
// registration succeeds.
//
// Every registration and every close raises the generation: an earlier registration that finishes
// later neither resets the failures nor makes a socket nor schedules a retry.

#include "app/services/desk_socket.h"
#include "app/services/push_service.h"
#include "platform/async/scheduler.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class QRandomGenerator;

namespace corvel {

class ApiClient;
class LocalePreferences;
class TokenRefresher;

inline constexpr char machineCodeKey[] = "corvel_desk_ma_may";
// A machine code: a lower-case UUID version 4, matched case-sensitively and whole.
inline constexpr char machineCodePattern[] = "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$";

bool isMachineCode(const std::optional<QString>& code);
std::optional<QString> readStoredMachineCode(const LocalePreferences& preferences);
void saveMachineCode(LocalePreferences& preferences, const QString& code);
// The stored code when it is one; otherwise a new one (newUuidV4 on `generator`), saved first.
QString machineCode(LocalePreferences& preferences, QRandomGenerator* generator = nullptr);
// "desk:" and the machine code.
QString deskDeviceToken(const QString& code);
// {"token": the device token, "platform": "windows", "app": "staff"}.
nlohmann::json deskRegistrationBody(const QString& code);

// The desk socket's refresh: the session's single refresh, refreshed (true), rejected (false) or
// failed for now (none). It never signs anybody out.
[[nodiscard]] QCoro::Task<std::optional<bool>> refreshDeskToken(std::shared_ptr<TokenRefresher> refresher);
// A desk message to the push service's routing, not awaited.
void forwardDeskMessage(const std::shared_ptr<PushService>& push, const PushMessage& message);

struct DeskConnectionParts {
  std::function<std::shared_ptr<ApiClient>()> apiClient;
  // The app's preferences store; none when there is no store (registering then fails).
  std::function<LocalePreferences*()> preferences;
  // The parts of a new socket for the machine code.
  std::function<DeskSocketParts(const QString& machineCode)> socketParts;
  // Applies the default of starting with the system, after the socket is open. Its failure is
  // logged and nothing more.
  std::function<QCoro::Task<>()> applyDefaultAutostart;
  platform::Scheduler* scheduler = nullptr;  // must outlive the connection
  QRandomGenerator* random = nullptr;        // for new machine codes; the system's when none
};

class DeskConnection final : public QObject {
  Q_OBJECT

 public:
  explicit DeskConnection(DeskConnectionParts parts, QObject* parent = nullptr);
  ~DeskConnection() override;

  // Registers the machine and (re)opens its socket.
  [[nodiscard]] QCoro::Task<> registerDesk();
  // Closes the socket and deregisters the machine (only with a valid stored code); a failed
  // deregistration is logged and swallowed.
  [[nodiscard]] QCoro::Task<> unregisterDesk();
  // Ends the work in flight, the pending retry and the socket.
  [[nodiscard]] QCoro::Task<> closeDeskConnection();

  bool isConnected() const { return socket_ && socket_->isConnected(); }
  // The current socket; none before the first registration and after a close.
  DeskSocket* socket() const { return socket_.get(); }
  // Consecutive failed registrations.
  int failures() const { return failures_; }

 private:
  void scheduleRetry();

  DeskConnectionParts parts_;
  std::unique_ptr<DeskSocket> socket_;
  platform::TimerHandle retryTimer_;
  int failures_ = 0;
  qint64 generation_ = 0;
};

// What registerDesk runs last: applying the default of starting with the system (the desktop
// shell's, when there is a shell). Tests put their own in.
using DeskDefaultAutostart = std::function<QCoro::Task<>()>;
extern const platform::Provider<DeskDefaultAutostart> deskDefaultAutostartProvider;

// The one desk connection of the container, on the session (API client, tokens, the single
// refresh) and the push service's routing. Disposing it closes the connection.
extern const platform::Provider<std::shared_ptr<DeskConnection>> deskConnectionProvider;

}  // namespace corvel
