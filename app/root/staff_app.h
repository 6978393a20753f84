#pragma once
// The root view of the app. It carries the app's provider scope and its localization scope (in the
// language of localeProvider, Vietnamese while none was chosen), so every view below finds both,
// and so does its window, over which dialogs, sheets and toasts open;
// it wraps the routed page in appBuilder's layers; for as long as it lives it hears the store's
// events and turns them into notices (onStoreEvent); once its window has painted the first frame
// of the session's page (the login, the home or the restore-failed screen: not the splash that
// covers the start) it starts the long-lived services (bootstrapAfterFirstFrame), once, so that
// the page the user sees first waits for none of them (a root whose window is not shown when its
// turn comes, as with "--hidden", starts them on that turn); and when the app becomes active again
// after being inactive or hidden it tells the session controller (onAppResumed).

#include "app/core/l10n/app_localizations.h"
#include "app/ui/palette.h"
#include "platform/reactive/consumer.h"
#include "platform/router/router.h"

#include <QCoroTask>
#include <QLocale>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace corvel {

class OverdueOrderBell;
class SessionGate;

inline constexpr TextPair appTitleText{"Corvel Nhân viên", "Corvel Staff"};

// The application's title in the view's language. A value only: Qt would append an application
// display name to every window title, and the main window's title stays "Corvel Staff".
QString appTitle(const QWidget* view);

// The layers around every routed page, from the outside in: the app's background, the
// forced password change, the session gate, the welcome tour, the on-shift notification bridge,
// then `child`. (The phone's status-bar style, the safe area and the keyboard inset have nothing to
// do on the desktop.) Returns the outermost layer, made in `parent`: the gates build their views in
// the root's scopes, so `parent` should be inside them.
QWidget* appBuilder(QWidget* parent, QWidget* child);

class StaffApp final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb backgroundColor = palette::background;

  // The root in `container`, which must outlive it.
  explicit StaffApp(platform::ProviderContainer& container, QWidget* parent = nullptr);
  ~StaffApp() override;

  platform::ProviderContainer& container() const { return container_; }

  // The routed page, shown inside appBuilder's layers: the view of routerProvider's router. The
  // root owns it from then on and deletes the one it replaces; null shows an empty area.
  void setRoutedPage(QWidget* page);
  QWidget* routedPage() const { return routedPage_; }

  // Navigation for notification taps, through the router: lay a location on top of the current
  // page (Back returns), or go to one (replacing the stack). A tapped order opens its
  // "/orders/" page, its id one percent-encoded segment; a tapped route goes through its workplace
  // link first.
  void pushLocation(const QString& location);
  void goLocation(const QString& location);

  // Whether the services were started (bootstrapAfterFirstFrame), which happens once.
  bool bootstrapStarted() const { return bootstrapStarted_; }

  // The overdue-order bell, which the root owns once the services started; null before.
  OverdueOrderBell* overdueOrderBell() const { return overdueBell_.get(); }
  void startOverdueOrderBell();

  // Keeps a listening of the root's for as long as the root lives.
  void keepSubscription(platform::ProviderSubscriptionBase subscription);

 protected:
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  // Watches the application's paints until the window's first frame past the splash.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void coverWindow();
  // Whether the window shows a splash: the gate's, or the router's while it has not left it.
  bool showsSplash() const;
  void updateView();
  void applyLocale();
  // The root's turn after it was built: the services start now unless the window is shown and
  // has not painted its first frame yet.
  void onStartTurn();
  void startBootstrap();
  void resumeSession();

  platform::ProviderContainer& container_;
  QWidget* pageArea_ = nullptr;
  QPointer<SessionGate> gate_;
  QPointer<QWidget> routedPage_;
  std::weak_ptr<platform::Router> router_;
  std::unique_ptr<OverdueOrderBell> overdueBell_;
  std::vector<platform::ProviderSubscriptionBase> subscriptions_;
  std::optional<QLocale> shownLocale_;
  bool bootstrapStarted_ = false;
  bool framePainted_ = false;
  bool awaitingFirstFrame_ = false;
  platform::Consumer consumer_;  // last: goes first
};

// Run once by the root after its window's first frame of the session's page, in this order: tell
// the system status whether somebody is signed in (now and on every change of the auth status),
// start its poll, start the presence heartbeat, give the notification and push services their two
// tap callbacks, read the live orders once, start the overdue-order bell, start loading the bell
// sound; then wait for the notification and push services to set up (their failures are logged
// and swallowed).
[[nodiscard]] QCoro::Task<> bootstrapAfterFirstFrame(QPointer<StaffApp> root);

}  // namespace corvel
