#pragma once
// The URL router: owns the page stack of one window. go() replaces the stack with the one a location
// matches, push() lays one page on top and gives back what pop() hands it, and a redirect hook is
// asked before every navigation and again whenever the refresh source signals. Pages of a shell
// route sit inside one shell widget that stays while the navigation moves between its pages; the
// other routes cover the whole window. Covered pages stay alive, hidden, with their state.

#include "platform/async/completer.h"
#include "platform/router/route.h"
#include "platform/router/router_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace corvel::platform {

class Navigator;

// The location to go to instead of `target`, or nothing to let the navigation through.
using RedirectHook = std::function<std::optional<QString>(const RouterState& target)>;
// The page shown for a location that matches no route or whose redirects do not settle.
// Like a page builder, it builds in `parent`.
using ErrorPageBuilder = std::function<QWidget*(const RouterState& state, QWidget* parent)>;
// Asked on a system back; true when it took care of the back (so nothing is popped).
using BackGuard = std::function<bool()>;

struct RouterConfig {
  std::vector<Route> routes;
  QString initialLocation = QStringLiteral("/");
  RedirectHook redirect;
  int redirectLimit = 5;              // redirects in a row for one navigation
  ErrorPageBuilder errorPageBuilder;  // none: a plain-text page with the state's error text
  // True: the router goes to the initial location only when its widget is first asked for, so the
  // first pages are built where widget(parent) puts it. False: at once, in the constructor.
  bool startWithWidget = false;
};

class Router : public QObject {
  Q_OBJECT
 public:
  // Throws std::invalid_argument for a malformed route table (see validateRoutes). Goes to the
  // initial location at once, or with the first widget() when the configuration says so.
  explicit Router(RouterConfig config, QObject* parent = nullptr);
  ~Router() override;

  // The widget that shows the stack; put it in a window. It is deleted with the router unless it
  // has been given a parent. With `parent`, the widget is made its child before any page that
  // the call builds, so those pages are born inside the parent's scopes.
  QWidget* widget(QWidget* parent = nullptr);
  // The router whose stack holds `widget`, or null.
  static Router* of(const QWidget* widget);

  // Replaces the stack with the pages that `location` matches. Pages whose key stays are kept.
  void go(const QString& location, const QVariant& extra = QVariant());
  // Lays the page of `location` on top; the task gives what pop() hands that page, or an empty value
  // when the page leaves the stack otherwise (go, the router's end). A push that the redirect hook
  // sends elsewhere becomes a go to that location, and its task gives an empty value. The awaiting
  // coroutine resumes from the event loop; when the router is destroyed, inside its destructor (where
  // every navigation is ignored).
  [[nodiscard]] QCoro::Task<QVariant> push(QString location, QVariant extra = QVariant());
  // Pops the top page; false when there is nothing to pop.
  bool pop(const QVariant& result = QVariant());
  bool canPop() const;
  // Pops the top page when there is one below it, else goes to `fallback` (a screen opened by a
  // link leaves to its home).
  void popOr(const QString& fallback);

  // The state of the page on top.
  RouterState state() const;
  QString location() const { return state().location; }
  // Every page of the stack, bottom first (a shell's pages where the shell stands).
  QList<RouterState> pages() const;
  // The widget of the page on top.
  QWidget* topPage() const;

  // Runs the redirect hook again on the current location whenever `source` emits `signal`; replaces
  // an earlier source.
  template <typename Sender, typename Signal>
  void setRefreshSource(const Sender* source, Signal signal) {
    QObject::disconnect(refreshConnection_);
    refreshConnection_ = connect(source, signal, this, &Router::refresh);
  }

  // A guard that the system back asks while `owner` is shown on the page on top (and not covered);
  // the guard added last is asked first. It goes when its owner is destroyed.
  void addBackGuard(QWidget* owner, BackGuard guard);
  void removeBackGuard(QWidget* owner);
  // The system back (on the desktop the mouse back button and Alt+Left over the router's widget):
  // the guards, then a pop. False when nothing took it.
  bool handleSystemBack();

  // Off: every page change is instant (the platform's reduced-motion setting, tests).
  void setAnimationsEnabled(bool enabled);
  bool animationsEnabled() const { return animationsEnabled_; }
  bool isAnimating() const;

 public Q_SLOTS:
  // Runs the redirect hook on the current location and goes where it says.
  void refresh();

 Q_SIGNALS:
  // A page came into the stack (by go or push).
  void pagePushed(const corvel::platform::RouterState& page, QWidget* widget);
  // The page on top was popped with `result`.
  void pagePopped(const corvel::platform::RouterState& page, const QVariant& result);
  // A page left the stack without a pop (go replaced it, or the router lost its widget).
  void pageRemoved(const corvel::platform::RouterState& page);
  // The location of the page on top changed.
  void locationChanged(const corvel::platform::RouterState& current);

 private:
  struct PageRecord {
    quint64 id = 0;
    const Route* route = nullptr;  // null for the error page
    RouterState state;
    QPointer<QWidget> widget;
    std::optional<Completer<QVariant>> result;  // pushed pages only
  };
  struct EntryRecord {  // one page of the root stack: a page, or a shell with its own stack
    quint64 id = 0;
    QString key;
    const Route* shell = nullptr;
    QPointer<QWidget> shellWidget;
    QPointer<Navigator> navigator;
    std::vector<PageRecord> pages;

    QWidget* widget() const;
  };
  struct Target;
  struct GuardRecord {
    QPointer<QWidget> owner;
    BackGuard guard;
  };

  void run(std::function<void()> operation);
  Navigator* ensureRoot();
  void rootDestroyed();

  Target resolve(const QString& location, const QVariant& extra);
  std::vector<EntryRecord> plan(const Target& target);
  std::vector<EntryRecord> reconcile(std::vector<EntryRecord> planned);
  std::optional<QString> build(std::vector<EntryRecord>& entries);
  std::vector<EntryRecord> errorPlan(const RouterState& state);
  QWidget* buildErrorPage(const RouterState& state, QWidget* parent);
  PageRecord newPage(const Route* route, RouterState state);

  void goNow(const QString& location, const QVariant& extra);
  void goTo(const Target& target);
  void pushNow(const QString& location, const QVariant& extra, Completer<QVariant> result);
  void popNow(const QVariant& result);
  void refreshNow();
  void commit(std::vector<EntryRecord> next, quint64 poppedId = 0, const QVariant& popResult = QVariant());
  void finishTransitions();
  void finishPush(const std::optional<Completer<QVariant>>& result, const QVariant& value);

  RouterConfig config_;
  QPointer<Navigator> root_;
  std::vector<EntryRecord> stack_;
  QString lastLocation_;
  quint64 nextId_ = 1;
  quint64 pushCount_ = 0;
  bool busy_ = false;
  std::deque<std::function<void()>> pending_;
  std::vector<GuardRecord> guards_;
  bool animationsEnabled_ = true;
  bool dying_ = false;
  // Results handed out but not yet delivered (they are, from the event loop), by ticket.
  std::map<quint64, std::pair<Completer<QVariant>, QVariant>> settling_;
  QMetaObject::Connection refreshConnection_;
};

}  // namespace corvel::platform
