#include "app/root/staff_app.h"

#include "app/auth/auth_api.h"
#include "app/auth/auth_providers.h"
#include "app/auth/must_change_password_gate.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_gate.h"
#include "app/auth/session_state.h"
#include "app/auth/workplace_link.h"
#include "app/core/l10n/locale_provider.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/core/log/debug_log.h"
#include "app/core/net/path_segment.h"
#include "app/core/startup/device_clock.h"
#include "app/features/attendance/presence_heartbeat.h"
#include "app/features/attendance/shift_notification_bridge.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/overdue_order_bell.h"
#include "app/router/router_provider.h"
#include "app/services/bell_player.h"
#include "app/services/local_notification_service.h"
#include "app/services/push_service.h"
#include "app/services/store_event_notices.h"
#include "app/services/store_events.h"
#include "app/services/system_status.h"
#include "app/shell/welcome_tour_gate.h"
#include "app/ui/app_theme.h"
#include "app/ui/splash/splash_screen.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

// The app's background behind everything.
class AppBackground final : public QWidget {
 public:
  explicit AppBackground(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("app-background"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  void setChild(QWidget* child) { layout()->addWidget(child); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(StaffApp::backgroundColor));
  }
};

// Holds the routed page, or nothing.
class PageArea final : public QWidget {
 public:
  PageArea() {
    setObjectName(QStringLiteral("routed-page-area"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
};

// The root's turn after it was built (see the constructor).
QEvent::Type startTurnEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void installThemeOnce() {
  static bool installed = false;
  if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  installed = true;
  appTheme().install();
}

QCoro::Task<> preloadBellOf(std::shared_ptr<BellPlayer> bell) { co_await bell->preloadBell(); }

// Nobody needs what the pushed page gives back; the task holds no reference to the router.
QCoro::Task<> awaitPushedPage(QCoro::Task<QVariant> push) { (void)co_await push; }

QCoro::Task<> resumeSession(std::shared_ptr<SessionController> controller, QPointer<QObject> root) {
  co_await controller->onAppResumed(root);
}

// A notification's route, through the workplace link it may carry; the root goes there when it is
// still there by then.
// A refused switch (another one runs) leaves the root where it is.
QCoro::Task<> openNotificationRoute(QPointer<StaffApp> root, std::optional<QString> currentStoreId,
                                    WorkplaceSwitchAction switchTo, WorkplacesLoader loadWorkplaces, QString route) {
  QString target;
  try {
    target = co_await resolveWorkplaceLink(std::move(currentStoreId), std::move(switchTo), std::move(loadWorkplaces),
                                           std::move(route));
  } catch (const WorkplaceChangeRunning&) {
    co_return;
  }
  if (root) root->goLocation(target);
}

}  // namespace

QString appTitle(const QWidget* view) { return l10nOf(view).text(appTitleText); }

QWidget* appBuilder(QWidget* parent, QWidget* child) {
  // Each layer that builds views of its own is made in its parent, inside the root's scopes.
  auto* background = new AppBackground(parent);
  auto* passwordGate = new MustChangePasswordGate(nullptr, background);
  background->setChild(passwordGate);
  QWidget* inner = new WelcomeTourGate(new ShiftNotificationBridge(child));
  passwordGate->setChild(new SessionGate(inner, passwordGate, [] { return new SplashScreen; }));
  return background;
}

StaffApp::StaffApp(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), consumer_(container, this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("staff-app"));
  platform::setProviderScope(this, container_);
  installThemeOnce();
  applyLocale();  // before anything below builds its texts

  pageArea_ = new PageArea;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(appBuilder(this, pageArea_));
  gate_ = findChild<SessionGate*>();

  updateView();
  keepSubscription(container_.listen(storeEventsProvider, [this](const std::optional<platform::AsyncValue<WsEvent>>&,
                                                                 const platform::AsyncValue<WsEvent>& next) {
    if (next.isData()) onStoreEvent(container_, &l10nOf(this), next.value());
  }));
  connect(new AppResumedSource(this), &AppResumedSource::resumed, this, &StaffApp::resumeSession);
  // The services wait for the first frame of the session's page, which is painted once the window
  // is shown and the start-up gate has decided (the splash's frames before it do not count). The turn
  // that decides is posted at low priority, behind what the builder of the window posts at the
  // same time (the runner shows it on its next turn): by then a window to be shown is visible.
  // With "--hidden" nothing is painted, and the services start on that turn all the same.
  QCoreApplication::instance()->installEventFilter(this);
  QCoreApplication::postEvent(this, new QEvent(startTurnEvent()), Qt::LowEventPriority);
}

StaffApp::~StaffApp() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  overdueBell_.reset();
  subscriptions_.clear();
}

void StaffApp::setRoutedPage(QWidget* page) {
  if (page == routedPage_) return;
  delete routedPage_.data();
  routedPage_ = page;
  if (page) pageArea_->layout()->addWidget(page);
}

void StaffApp::pushLocation(const QString& location) {
  if (const std::shared_ptr<platform::Router> router = router_.lock()) {
    platform::spawn(awaitPushedPage(router->push(location)), QStringLiteral("[notification] "));
  }
}

void StaffApp::goLocation(const QString& location) {
  if (const std::shared_ptr<platform::Router> router = router_.lock()) router->go(location);
}

void StaffApp::startOverdueOrderBell() {
  if (overdueBell_) return;
  overdueBell_ = std::make_unique<OverdueOrderBell>(container_, *container_.read(sessionSchedulerProvider),
                                                    *container_.read(deviceClockProvider));
  overdueBell_->start();
}

void StaffApp::keepSubscription(platform::ProviderSubscriptionBase subscription) {
  subscriptions_.push_back(std::move(subscription));
}

void StaffApp::applyLocale() {
  const QLocale locale = appLocaleOrDefault(consumer_.watch(localeProvider));
  if (shownLocale_ == locale) return;
  shownLocale_ = locale;
  // Every widget below hears QEvent::LocaleChange and sets its texts again, in place.
  setLocalizationScope(this, locale);
  coverWindow();
}

void StaffApp::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ParentChange) coverWindow();
}

// Dialogs, sheets and toasts open over the whole window, outside this view: the window carries the
// same scopes, so what they show finds the container and the texts as every page does.
void StaffApp::coverWindow() {
  QWidget* top = window();
  if (top == this) return;
  platform::setProviderScope(top, container_);
  if (shownLocale_) setLocalizationScope(top, *shownLocale_);
}

void StaffApp::updateView() {
  applyLocale();
  const std::shared_ptr<platform::Router> router = consumer_.watch(routerProvider);
  if (router != router_.lock()) {
    router_ = router;
    // Placed in the page area before it builds its first page, so the page is born in the scopes.
    setRoutedPage(router ? router->widget(pageArea_) : nullptr);
  }
}

bool StaffApp::event(QEvent* event) {
  if (event->type() != startTurnEvent()) return QWidget::event(event);
  onStartTurn();
  return true;
}

bool StaffApp::showsSplash() const {
  if (!gate_) return false;
  if (gate_->showsSplash()) return true;
  if (!gate_->showsChild()) return false;  // the restore-failed screen
  const std::shared_ptr<platform::Router> router = router_.lock();
  return router && qobject_cast<SplashScreen*>(router->topPage());
}

bool StaffApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window() && !showsSplash()) {
    framePainted_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued: the frame is painted and put on screen before the services start.
    if (awaitingFirstFrame_) QMetaObject::invokeMethod(this, &StaffApp::startBootstrap, Qt::QueuedConnection);
  }
  return false;
}

void StaffApp::onStartTurn() {
  if (!framePainted_ && window()->isVisible()) {
    awaitingFirstFrame_ = true;
    return;
  }
  QCoreApplication::instance()->removeEventFilter(this);
  startBootstrap();
}

void StaffApp::startBootstrap() {
  if (bootstrapStarted_) return;
  bootstrapStarted_ = true;
  platform::spawn(bootstrapAfterFirstFrame(QPointer<StaffApp>(this)), QStringLiteral("[bao-loi] "));
}

void StaffApp::resumeSession() {
  platform::spawn(corvel::resumeSession(container_.read(sessionControllerProvider), QPointer<QObject>(this)),
                  QStringLiteral("[auth] "));
}

QCoro::Task<> bootstrapAfterFirstFrame(QPointer<StaffApp> root) {
  if (!root) co_return;
  platform::ProviderContainer& container = root->container();

  root->keepSubscription(container.listen(
      authStatusProvider,
      [&container](const std::optional<AuthStatus>&, const AuthStatus& status) {
        container.notifier(systemStatusProvider).setSignedIn(status == AuthStatus::authenticated);
      },
      true));
  container.notifier(systemStatusProvider).start();
  container.notifier(presenceHeartbeatProvider).start();

  const QPointer<StaffApp> view = root;
  const OpenOrderCallback openOrder = [view](const QString& orderId) {
    // The id from outside is one path segment, whatever it holds.
    if (view) view->pushLocation(QStringLiteral("/orders/") + pathSegment(orderId));
  };
  const OpenRouteCallback openRoute = [view](const QString& route) {
    if (!view) return;
    platform::ProviderContainer& container = view->container();
    const std::optional<Staff> staff = container.read(currentStaffProvider).staff;
    platform::spawn(openNotificationRoute(view, staff ? staff->storeId : std::nullopt,
                                          workplaceSwitchThrough(container.read(sessionControllerProvider)),
                                          workplacesLoaderThrough(container.read(authApiProvider)), route),
                    QStringLiteral("[notification] "));
  };
  const std::shared_ptr<LocalNotificationService> notifications = container.read(localNotificationServiceProvider);
  notifications->setTapCallbacks(openOrder, openRoute);
  const std::shared_ptr<PushService> push = container.read(pushServiceProvider);
  push->setTapCallbacks(openOrder, openRoute);

  (void)container.read(liveOrdersProvider);  // the live orders start loading
  root->startOverdueOrderBell();
  platform::spawn(preloadBellOf(container.read(bellPlayerProvider)), QStringLiteral("[audio] "));

  try {
    co_await notifications->ensureInitialized();
  } catch (...) {
    debugLog("[notif] ", QStringLiteral("init lỗi: ") + platform::describeError(std::current_exception()));
  }
  try {
    co_await push->init();
  } catch (...) {
    debugLog("[fcm] ", QStringLiteral("init lỗi: ") + platform::describeError(std::current_exception()));
  }
}

}  // namespace corvel
