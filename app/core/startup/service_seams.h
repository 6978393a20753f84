#pragma once
// The services that start-up and the app root drive, in the least form that lets them be driven:
// each has its final name and the operations the root calls, and does nothing yet. Each one moves
// to its own room when it gets its body (system status, presence, notifications,
// push, bell, live orders, the gates); the root's calls stay as they are. Their operations are virtual so that tests
// can put recording stand-ins into a container.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

// ---- system status ---------------------------------------------------------------------------

struct SystemStatus {
  friend bool operator==(const SystemStatus&, const SystemStatus&) = default;
};

class SystemStatusNotifier : public platform::Notifier<SystemStatus> {
 public:
  SystemStatus build() override { return {}; }
  // Whether somebody is signed in, which the poll needs to know.
  virtual void setSignedIn(bool) {}
  // Starts the poll; does nothing when it runs already.
  virtual void start() {}
};

inline const platform::NotifierProvider<SystemStatusNotifier> systemStatusProvider{
    {.name = QStringLiteral("systemStatusProvider")}};

// ---- presence --------------------------------------------------------------------------------

// State: the time of the last accepted presence beat.
class PresenceHeartbeat : public platform::Notifier<std::optional<QDateTime>> {
 public:
  std::optional<QDateTime> build() override { return std::nullopt; }
  // Starts the beat; does nothing when it runs already.
  virtual void start() {}
};

inline const platform::NotifierProvider<PresenceHeartbeat> presenceHeartbeatProvider{
    {.name = QStringLiteral("presenceHeartbeatProvider")}};

// ---- notifications and push ------------------------------------------------------------------

// What a tap on a notification opens: an order (by id) or a route ("/tables").
using OpenOrderCallback = std::function<void(const QString& orderId)>;
using OpenRouteCallback = std::function<void(const QString& route)>;

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  void setTapCallbacks(OpenOrderCallback openOrder, OpenRouteCallback openRoute) {
    openOrder_ = std::move(openOrder);
    openRoute_ = std::move(openRoute);
  }
  const OpenOrderCallback& openOrderCallback() const { return openOrder_; }
  const OpenRouteCallback& openRouteCallback() const { return openRoute_; }

  virtual QCoro::Task<> ensureInitialized();

 private:
  OpenOrderCallback openOrder_;
  OpenRouteCallback openRoute_;
};

inline const platform::Provider<std::shared_ptr<LocalNotificationService>>
    localNotificationServiceProvider{[](platform::Ref) { return std::make_shared<LocalNotificationService>(); },
                                     {.name = QStringLiteral("localNotificationServiceProvider")}};

class PushService {
 public:
  virtual ~PushService() = default;
  void setTapCallbacks(OpenOrderCallback openOrder, OpenRouteCallback openRoute) {
    openOrder_ = std::move(openOrder);
    openRoute_ = std::move(openRoute);
  }
  const OpenOrderCallback& openOrderCallback() const { return openOrder_; }
  const OpenRouteCallback& openRouteCallback() const { return openRoute_; }

  // Without a push back-end (the desktop build) it returns at once.
  virtual QCoro::Task<> init();

 private:
  OpenOrderCallback openOrder_;
  OpenRouteCallback openRoute_;
};

inline const platform::Provider<std::shared_ptr<PushService>> pushServiceProvider{
    [](platform::Ref) { return std::make_shared<PushService>(); }, {.name = QStringLiteral("pushServiceProvider")}};

// ---- bell and live orders --------------------------------------------------------------------

class BellPlayer {
 public:
  virtual ~BellPlayer() = default;
  // Loads the bell sound without playing it, so the first ring starts without delay.
  virtual QCoro::Task<> preloadBell();
};

inline const platform::Provider<std::shared_ptr<BellPlayer>> bellPlayerProvider{
    [](platform::Ref) { return std::make_shared<BellPlayer>(); }, {.name = QStringLiteral("bellPlayerProvider")}};

// One order of the store as the service sends it.
struct Order {
  QString status;  // "PENDING", …
  friend bool operator==(const Order&, const Order&) = default;
};

// The store's live orders (empty while nobody is signed in).
QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref);
inline const platform::FutureProvider<QList<Order>> liveOrdersProvider{
    loadLiveOrders, {.name = QStringLiteral("liveOrdersProvider")}};

// Rings while orders wait too long. The app root starts it once and owns it; destroying it stops it.
class OverdueOrderBell {
 public:
  virtual ~OverdueOrderBell() = default;
  virtual void start() { running_ = true; }
  bool isRunning() const { return running_; }

 private:
  bool running_ = false;
};

// ---- gates around the routed page ------------------------------------------------------------
// Each wraps the page below it and, for now, shows it unchanged.

class PassThroughView : public QWidget {
  Q_OBJECT
 public:
  // Takes `child` in (it may be null).
  explicit PassThroughView(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  // Takes `child` in place of the one it had, which goes.
  void setChild(QWidget* child);

 private:
  QWidget* child_ = nullptr;
};

// The forced password change over the app.
class MustChangePasswordGate final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

// The welcome tour over the pages of a member who has not seen it.
class WelcomeTourGate final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

// Keeps the on-shift notification in step with the attendance.
class ShiftNotificationBridge final : public PassThroughView {
  Q_OBJECT
 public:
  using PassThroughView::PassThroughView;
};

}  // namespace corvel
