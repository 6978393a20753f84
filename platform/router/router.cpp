/*
 * Keeps a stack of entries, each a single page or a shell with its own pages, and turns navigation
 * calls into new stacks. A go resolves the location through the redirect hook and the matcher,
 * plans entries, reconciles them with the current stack, builds missing widgets and commits; push
 * and pop change a copy of the stack and commit that. Keys decide what may be reused, while ids
 * tell commit what stayed, came or left. run() lets one navigation work at a time and queues the
 * others, and commit sends the signals once the new stack stands.
 */
#include "platform/router/router.h"

#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/router/route_matcher.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>

namespace corvel::platform {
namespace {

const QString errorPageName = QStringLiteral("routerErrorPage");
const QString shellKeyPrefix = QStringLiteral("shell:");
const QString errorKeyPrefix = QStringLiteral("error:");

// Gives each push its own key, so pushing one location twice makes two pages, "/a#1" and "/a#2".
// Parsing cuts a location at "#", so a plain location cannot have such a key.
QString pushSuffix(quint64 count) { return QLatin1Char('#') + QString::number(count); }

// Must be given a real exception, as rethrowing a null pointer is undefined; the callers pass
// std::current_exception() from inside a catch block.
QString describeFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// The router's own error page: the state's error text, as plain text.
QWidget* defaultErrorPage(const RouterState& state, QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(errorPageName);
  auto* layout = new QVBoxLayout(page);
  auto* text = new QLabel(state.errorText, page);
  text->setObjectName(QStringLiteral("routerErrorText"));
  // The text quotes the location, which a label would otherwise render as rich text if it looked
  // like markup.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  return page;
}

}  // namespace

struct Router::Target {
  RouterState state;  // the target: location, query, extra, path parameters, error
  MatchList match;
  bool redirected = false;  // the redirect hook sent the navigation elsewhere
};

// The widget that the root navigator shows for this entry. When it is null, reconcile does not
// reuse the entry.
QWidget* Router::EntryRecord::widget() const {
  if (shell) return shellWidget;
  return pages.empty() ? nullptr : pages.front().widget.data();
}

Router::Router(RouterConfig config, QObject* parent) : QObject(parent) {
  // Checked before anything is stored or created, so a malformed table throws out of the
  // constructor with no widget made. From the next line on, matches and page records point into
  // config_.routes, which therefore must stay unchanged.
  validateRoutes(config.routes);
  config_ = std::move(config);
  config_.redirectLimit = std::max(0, config_.redirectLimit);
  ensureRoot();
  const QString initial = config_.initialLocation.isEmpty() ? QStringLiteral("/") : config_.initialLocation;
  if (config_.startWithWidget) {
    lastLocation_ = initial;  // the first widget() goes there
  } else {
    go(initial);
  }
}

// Waits for pushed pages end here, at once: a coroutine resumed from here finds every navigation
// ignored.
Router::~Router() {
  dying_ = true;
  QObject::disconnect(refreshConnection_);
  pending_.clear();
  // Collected now and set on the last line, when the stack is empty and an unparented root is
  // deleted, because a resumed coroutine may call back in. Results already queued by finishPush
  // keep their value; pages still on the stack give an empty one.
  std::vector<std::pair<Completer<QVariant>, QVariant>> settling;
  for (auto& [ticket, pending] : std::exchange(settling_, {})) settling.push_back(std::move(pending));
  for (const EntryRecord& entry : stack_) {
    for (const PageRecord& page : entry.pages) {
      if (page.result && !page.result->isSettled()) settling.emplace_back(*page.result, QVariant());
    }
  }
  stack_.clear();
  if (root_) {
    // Without this, deleting the root would call rootDestroyed in the middle of the destruction. A
    // root that has a parent belongs to that parent and is left to it.
    disconnect(root_, nullptr, this, nullptr);
    if (!root_->parentWidget()) delete root_.data();
  }
  for (auto& [result, value] : settling) result.setValue(value);
}

// The waiting coroutine resumes from the event loop, never inside the router's own call, so it may
// navigate again at once.
void Router::finishPush(const std::optional<Completer<QVariant>>& result, const QVariant& value) {
  if (!result || result->isSettled()) return;
  const quint64 ticket = nextId_++;
  // Parked under a ticket because Qt drops a queued call when its context object dies; the
  // destructor then finds the result here and settles it itself.
  settling_.emplace(ticket, std::make_pair(*result, value));
  QMetaObject::invokeMethod(
      this,
      [this, ticket] {
        const auto at = settling_.find(ticket);
        if (at == settling_.end()) return;
        // Moved out and erased before the value is set, since the resumed coroutine may navigate
        // and change settling_, or destroy the router.
        auto [completer, value] = std::move(at->second);
        settling_.erase(at);
        completer.setValue(std::move(value));
      },
      Qt::QueuedConnection);
}

QWidget* Router::widget(QWidget* parent) {
  if (dying_) return root_;
  Navigator* root = ensureRoot();
  // setParent hides a widget, so it is called on a real change of parent only. It comes before go,
  // so that the pages are built inside the window.
  if (parent && root->parentWidget() != parent) root->setParent(parent);
  if (stack_.empty() && !lastLocation_.isEmpty()) go(lastLocation_);
  return root;
}

// The search starts at the widget itself and takes the nearest navigator, which may be a shell's;
// that one holds the same router as the root. Outside any navigator the answer is null.
Router* Router::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const auto* navigator = qobject_cast<const Navigator*>(w)) return navigator->router();
  }
  return nullptr;
}

Navigator* Router::ensureRoot() {
  if (!root_) {
    root_ = new Navigator(this, true);
    connect(root_, &QObject::destroyed, this, &Router::rootDestroyed);
  }
  return root_;
}

// The window took the router's widget, and every page, with it: the stack is empty until the next
// navigation (or widget()) builds it again in a new widget.
void Router::rootDestroyed() {
  // Taken out first, so signal handlers already see an empty stack. lastLocation_ stays, and the
  // next widget() uses it to return to the same place.
  std::vector<EntryRecord> old = std::exchange(stack_, {});
  QPointer<Router> self(this);
  for (auto entry = old.rbegin(); entry != old.rend(); ++entry) {
    for (auto page = entry->pages.rbegin(); page != entry->pages.rend(); ++page) {
      finishPush(page->result, QVariant());
      Q_EMIT pageRemoved(page->state);
      if (!self) return;
    }
  }
}

// Navigations asked for while one runs (from a builder, the redirect hook or a signal handler) run
// after it, in order.
void Router::run(std::function<void()> operation) {
  if (busy_) {
    pending_.push_back(std::move(operation));
    return;
  }
  // An operation or a signal handler may destroy the router, so each use of a member after one is
  // guarded by this pointer.
  QPointer<Router> self(this);
  busy_ = true;
  try {
    operation();
    while (self && !pending_.empty()) {
      // Moved out of the queue before it runs, because it may add to the queue itself.
      std::function<void()> next = std::move(pending_.front());
      pending_.pop_front();
      next();
    }
  } catch (...) {
    // Without the reset, busy_ would stay true and each later navigation would wait in the queue
    // for good. The navigations that were queued behind the failed one are dropped.
    if (self) {
      busy_ = false;
      pending_.clear();
    }
    throw;
  }
  if (self) busy_ = false;
}

void Router::go(const QString& location, const QVariant& extra) {
  if (dying_) return;
  run([this, location, extra] { goNow(location, extra); });
}

// An ordinary function that returns a task, not a coroutine: the navigation is started or queued
// by the call itself, whether or not the caller awaits the result.
QCoro::Task<QVariant> Router::push(QString location, QVariant extra) {
  Completer<QVariant> result;
  if (dying_) {
    result.setValue(QVariant());
    return result.wait();
  }
  run([this, location, extra, result] { pushNow(location, extra, result); });
  return result.wait();
}

bool Router::pop(const QVariant& result) {
  if (dying_ || !canPop()) return false;
  // When another navigation is running this is queued, so true means that the pop was accepted;
  // popNow checks again when its turn comes.
  run([this, result] { popNow(result); });
  return true;
}

bool Router::canPop() const {
  if (stack_.empty()) return false;
  // The last page stays. A lone shell entry holding "/me" and "/me/profile" can still pop, but
  // inside the shell.
  return stack_.size() > 1 || (stack_.back().shell && stack_.back().pages.size() > 1);
}

void Router::popOr(const QString& fallback) {
  if (canPop()) {
    pop();
  } else {
    go(fallback);
  }
}

RouterState Router::state() const {
  if (stack_.empty() || stack_.back().pages.empty()) return RouterState();
  return stack_.back().pages.back().state;
}

QList<RouterState> Router::pages() const {
  QList<RouterState> all;
  for (const EntryRecord& entry : stack_) {
    for (const PageRecord& page : entry.pages) all.append(page.state);
  }
  return all;
}

QWidget* Router::topPage() const {
  if (stack_.empty() || stack_.back().pages.empty()) return nullptr;
  return stack_.back().pages.back().widget;
}

void Router::refresh() {
  if (dying_) return;
  run([this] { refreshNow(); });
}

void Router::addBackGuard(QWidget* owner, BackGuard guard) {
  if (!owner || !guard) return;
  guards_.push_back(GuardRecord{owner, std::move(guard)});
}

void Router::removeBackGuard(QWidget* owner) {
  std::erase_if(guards_, [owner](const GuardRecord& g) { return !g.owner || g.owner == owner; });
}

bool Router::handleSystemBack() {
  std::erase_if(guards_, [](const GuardRecord& g) { return !g.owner; });
  const std::vector<GuardRecord> guards = guards_;  // a guard may add or remove guards
  // The guard added last is asked first, and the first to answer true uses up the back. A guard on
  // a covered page is passed over, as its owner is hidden below the root. The owner is read again
  // each time because an earlier guard may have destroyed it.
  for (auto it = guards.rbegin(); it != guards.rend(); ++it) {
    QWidget* owner = it->owner;
    if (!owner || !root_ || !root_->isAncestorOf(owner) || !owner->isVisibleTo(root_)) continue;
    if (it->guard()) return true;
  }
  return pop();
}

void Router::setAnimationsEnabled(bool enabled) {
  animationsEnabled_ = enabled;
  if (!enabled) finishTransitions();
}

bool Router::isAnimating() const {
  if (root_ && root_->isAnimating()) return true;
  return std::any_of(stack_.begin(), stack_.end(),
                     [](const EntryRecord& e) { return e.navigator && e.navigator->isAnimating(); });
}

void Router::finishTransitions() {
  if (root_) root_->finishTransition();
  for (const EntryRecord& entry : stack_) {
    if (entry.navigator) entry.navigator->finishTransition();
  }
}

Router::Target Router::resolve(const QString& location, const QVariant& extra) {
  const QString first = normalizeLocation(location);
  QStringList history{first};
  QString current = first;
  Target target;
  const auto fail = [&target](RouteError error, const QString& text) {
    target.state.error = error;
    target.state.errorText = text;
  };
  for (;;) {
    const ParsedLocation parsed = parseLocation(current);
    // Started afresh on each round, so no parameter of the location before a redirect is left
    // over; the extra alone is carried along.
    target.state = RouterState();
    target.state.location = parsed.location;
    target.state.path = parsed.path;
    target.state.queryParameters = parsed.queryParameters;
    target.state.extra = extra;
    // Matched before the hook runs, so the hook sees the path parameters and the pattern. A
    // location without a match reaches it too, and may be redirected before it counts as not
    // found.
    target.match = matchRoutes(config_.routes, current);
    target.state.pathParameters = target.match.pathParameters;
    if (!target.match.isEmpty()) {
      target.state.matchedLocation = target.match.matches.back().matchedLocation;
      target.state.fullPath = target.match.matches.back().fullPath;
    }
    if (!config_.redirect) break;

    std::optional<QString> next;
    try {
      next = config_.redirect(target.state);
    } catch (...) {
      // Set on failures as well: pushNow then replaces the stack with the error page instead of
      // pushing it.
      target.redirected = current != first;
      fail(RouteError::failed, QStringLiteral("The redirect for ") + current + QStringLiteral(" failed: ") +
                                   describeFailure(std::current_exception()));
      return target;
    }
    if (!next) break;
    const QString redirected = normalizeLocation(*next);
    if (redirected == current) break;
    // history starts with the first location, so its size is one more than the redirects followed:
    // with a limit of 1, the first redirect passes (1 > 1 is false) and a second fails (2 > 1).
    // Going "/a" to "/b" and back to "/a" is reported as the loop "/a → /b → /a".
    if (history.contains(redirected) || history.size() > config_.redirectLimit) {
      const bool loop = history.contains(redirected);
      history << redirected;
      target.redirected = true;
      fail(loop ? RouteError::redirectLoop : RouteError::redirectLimit,
           (loop ? QStringLiteral("Redirect loop: ") : QStringLiteral("Too many redirects: ")) +
               history.join(QStringLiteral(" → ")));
      return target;
    }
    history << redirected;
    current = redirected;
  }
  target.redirected = current != first;
  if (target.match.isEmpty()) fail(RouteError::notFound, QStringLiteral("Page not found: ") + current);
  return target;
}

Router::PageRecord Router::newPage(const Route* route, RouterState state) {
  PageRecord page;
  page.id = nextId_++;
  page.route = route;
  page.state = std::move(state);
  return page;
}

// Plans a stack of one entry outside any shell. The null route tells build to make an error page,
// and the key prefix keeps reconcile from taking a regular page at the same location for it.
std::vector<Router::EntryRecord> Router::errorPlan(const RouterState& state) {
  RouterState page = state;
  page.pageKey = errorKeyPrefix + state.location;
  page.matchedLocation = state.path;
  EntryRecord entry;
  entry.id = nextId_++;
  entry.key = page.pageKey;
  entry.pages.push_back(newPage(nullptr, page));
  return {entry};
}

std::vector<Router::EntryRecord> Router::plan(const Target& target) {
  if (target.state.hasError()) return errorPlan(target.state);
  std::vector<EntryRecord> entries;
  for (const RouteMatch& match : target.match.matches) {
    RouterState page = target.state;
    page.matchedLocation = match.matchedLocation;
    page.fullPath = match.fullPath;
    // The key leaves out the query, so going from "/orders?page=1" to "/orders?page=2" keeps the
    // page's widget and changes its state only.
    page.pageKey = match.matchedLocation;
    // Compared by address to find the last match. For "/me/profile?x=1" the page "/me" gets no
    // query and "/me/profile" gets x = 1.
    if (&match != &target.match.matches.back()) {
      // A page under the target stands at its own location: the query and the extra are the target's.
      page.location = match.matchedLocation;
      page.path = match.matchedLocation;
      page.queryParameters.clear();
      page.extra = QVariant();
    }
    // Under a shell all matches share one entry, keyed by the shell's index, for example
    // "shell:0", so moving between its locations keeps the shell widget. Without one, each match
    // becomes an entry of its own.
    if (target.match.shell) {
      if (entries.empty()) {
        EntryRecord shell;
        shell.id = nextId_++;
        shell.key = shellKeyPrefix + QString::number(target.match.shellIndex);
        shell.shell = target.match.shell;
        entries.push_back(std::move(shell));
      }
      entries.back().pages.push_back(newPage(match.route, page));
    } else {
      EntryRecord entry;
      entry.id = nextId_++;
      entry.key = page.pageKey;
      entry.pages.push_back(newPage(match.route, page));
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// Keeps the entries and pages of the current stack whose keys come again, with their widgets and
// their new states.
std::vector<Router::EntryRecord> Router::reconcile(std::vector<EntryRecord> planned) {
  // Each old entry, and below each old page, is handed out once at most. Records are copied, not
  // moved, so stack_ stays whole if the build that follows fails.
  std::vector<bool> takenEntries(stack_.size(), false);
  for (EntryRecord& entry : planned) {
    for (std::size_t j = 0; j < stack_.size(); ++j) {
      const EntryRecord& old = stack_[j];
      if (takenEntries[j] || old.key != entry.key || old.shell != entry.shell || !old.widget()) continue;
      if (!old.shell && old.pages.front().route != entry.pages.front().route) continue;
      takenEntries[j] = true;
      std::vector<bool> takenPages(old.pages.size(), false);
      for (PageRecord& page : entry.pages) {
        for (std::size_t k = 0; k < old.pages.size(); ++k) {
          const PageRecord& kept = old.pages[k];
          if (takenPages[k] || kept.state.pageKey != page.state.pageKey || kept.route != page.route || !kept.widget) {
            continue;
          }
          takenPages[k] = true;
          RouterState state = std::move(page.state);
          // The copy brings the old id, widget and any waiting push result, so commit sees the
          // page as one that stayed; only its state is new.
          page = kept;
          page.state = std::move(state);
          break;
        }
      }
      // Done even when none of the pages was kept: the shell then stays while its pages change.
      entry.id = old.id;
      entry.shellWidget = old.shellWidget;
      entry.navigator = old.navigator;
      break;
    }
  }
  return planned;
}

QWidget* Router::buildErrorPage(const RouterState& state, QWidget* parent) {
  if (config_.errorPageBuilder) {
    try {
      // A builder that throws or returns null falls through to the default page, so a failing
      // custom error page does not make this method fail.
      if (QWidget* page = config_.errorPageBuilder(state, parent)) return page;
    } catch (...) {
    }
  }
  return defaultErrorPage(state, parent);
}

// Builds the widgets that the entries lack. On a failure deletes what it built and gives the reason.
std::optional<QString> Router::build(std::vector<EntryRecord>& entries) {
  std::vector<QPointer<QWidget>> built;
  try {
    for (EntryRecord& entry : entries) {
      if (entry.shell && !entry.shellWidget) {
        Navigator* root = ensureRoot();
        // Held by unique_ptr until the shell has it, so a shell builder that throws or returns
        // null does not leave it behind in the root.
        auto navigator = std::make_unique<Navigator>(this, false, root);
        QWidget* shell = entry.shell->shellBuilder(entry.pages.back().state, navigator.get(), root);
        if (!shell) throw std::runtime_error("the shell builder gave no widget");
        built.emplace_back(shell);
        // In the root before its pages are built, so they are born inside the window.
        if (shell->parentWidget() != root) root->addPage(shell);
        // A shell that did not place the navigator still becomes its parent, so the two are
        // deleted together.
        if (!shell->isAncestorOf(navigator.get())) navigator->setParent(shell);
        entry.shellWidget = shell;
        entry.navigator = navigator.release();
      }
      for (PageRecord& page : entry.pages) {
        // Reused pages already have their widget, so their builder is not called again.
        if (page.widget) continue;
        QWidget* parent = entry.shell ? static_cast<QWidget*>(entry.navigator.data()) : ensureRoot();
        QWidget* widget = page.route ? page.route->builder(page.state, parent) : buildErrorPage(page.state, parent);
        if (!widget) throw std::runtime_error("the page builder gave no widget");
        built.emplace_back(widget);
        page.widget = widget;
      }
    }
  } catch (...) {
    const QString reason = describeFailure(std::current_exception());
    // Newest first, so pages go before the shell around them. Widgets that a parent's deletion
    // already took read as null, and deleting null does nothing.
    for (auto it = built.rbegin(); it != built.rend(); ++it) delete it->data();
    return reason;
  }
  return std::nullopt;
}

void Router::goNow(const QString& location, const QVariant& extra) {
  ensureRoot();
  goTo(resolve(location, extra));
}

void Router::goTo(const Target& target) {
  std::vector<EntryRecord> next = reconcile(plan(target));
  // One failed builder replaces the whole planned stack with a single error page; the current
  // stack has not been touched yet.
  if (const std::optional<QString> failure = build(next)) {
    RouterState failed = target.state;
    failed.error = RouteError::failed;
    failed.errorText =
        QStringLiteral("The page for ") + target.state.location + QStringLiteral(" could not be built: ") + *failure;
    next = reconcile(errorPlan(failed));
    build(next);
  }
  commit(std::move(next));
}

void Router::pushNow(const QString& location, const QVariant& extra, Completer<QVariant> result) {
  ensureRoot();
  const Target target = resolve(location, extra);
  // A redirected push acts as a go and replaces the stack. No page is left for the caller to wait
  // on, so its result ends with an empty value.
  if (target.redirected) {
    goTo(target);
    finishPush(result, QVariant());
    return;
  }
  const QString suffix = pushSuffix(++pushCount_);
  // The pushed error page carries the caller's result, so the wait ends when that page is popped
  // or removed, as with a regular page.
  const auto errorEntry = [this, &suffix, &result](RouterState state) {
    std::vector<EntryRecord> error = errorPlan(state);
    error.front().key += suffix;
    error.front().pages.front().state.pageKey += suffix;
    error.front().pages.front().result = result;
    return std::move(error.front());
  };

  std::vector<EntryRecord> next = stack_;
  if (target.state.hasError()) {
    next.push_back(errorEntry(target.state));
  } else {
    // Only the innermost route is pushed; the parents that a go to the same location would stack
    // below it are left out.
    const RouteMatch& leaf = target.match.matches.back();
    RouterState state = target.state;
    state.pageKey = leaf.matchedLocation + suffix;
    PageRecord page = newPage(leaf.route, state);
    page.result = result;
    // If the same shell is on top, the page goes inside it. Otherwise the page gets an entry of
    // its own, with a second shell instance if its route needs one, under a key such as
    // "shell:0#3" that a later go does not match.
    if (target.match.shell && !next.empty() && next.back().shell == target.match.shell) {
      next.back().pages.push_back(std::move(page));
    } else {
      EntryRecord entry;
      entry.id = nextId_++;
      entry.shell = target.match.shell;
      entry.key =
          target.match.shell ? shellKeyPrefix + QString::number(target.match.shellIndex) + suffix : state.pageKey;
      entry.pages.push_back(std::move(page));
      next.push_back(std::move(entry));
    }
  }
  if (const std::optional<QString> failure = build(next)) {
    RouterState failed = target.state;
    failed.error = RouteError::failed;
    failed.errorText =
        QStringLiteral("The page for ") + target.state.location + QStringLiteral(" could not be built: ") + *failure;
    // Starts again from the current stack to drop the entry or page that failed, then pushes the
    // error page in its place.
    next = stack_;
    next.push_back(errorEntry(failed));
    build(next);
  }
  commit(std::move(next));
}

void Router::popNow(const QVariant& result) {
  // Checked again because a queued pop may run after other navigations have changed the stack.
  if (!canPop()) return;
  std::vector<EntryRecord> next = stack_;
  // Tells commit which page gets the pop's value and is reported by pagePopped; other pages that
  // leave are reported by pageRemoved.
  quint64 popped = 0;
  if (next.back().shell && next.back().pages.size() > 1) {
    popped = next.back().pages.back().id;
    next.back().pages.pop_back();
  } else {
    popped = next.back().pages.back().id;
    next.pop_back();
  }
  commit(std::move(next), popped, result);
}

void Router::refreshNow() {
  ensureRoot();
  if (stack_.empty()) {
    if (!lastLocation_.isEmpty()) goNow(lastLocation_, QVariant());
    return;
  }
  const RouterState current = state();
  // Asks the redirect hook again about the page on top. The stack changes only if the hook now
  // leads elsewhere or a different kind of error appears, so a not-found page is not rebuilt on
  // each refresh.
  const Target target = resolve(current.location, current.extra);
  if (target.redirected || (target.state.hasError() && target.state.error != current.error)) goTo(target);
}

namespace {

// Error pages have no route and get the default transition, whose zero durations mean no
// animation.
PageTransition transitionOf(const Route* route) { return route ? route->transition : PageTransition(); }

}  // namespace

// Installs `next` as the stack: new widgets go into their navigators, pages that left are hidden and
// deleted later (a page may be popping itself from one of its own slots), the navigators whose top
// changes show it (animated where the change is seen), then the signals go out.
void Router::commit(std::vector<EntryRecord> next, quint64 poppedId, const QVariant& popResult) {
  Navigator* root = ensureRoot();
  finishTransitions();
  const RouterState before = state();
  const bool hadPages = !stack_.empty();

  std::set<quint64> oldEntries, oldPages, nextEntries, nextPages;
  for (const EntryRecord& e : stack_) {
    oldEntries.insert(e.id);
    for (const PageRecord& p : e.pages) oldPages.insert(p.id);
  }
  for (const EntryRecord& e : next) {
    nextEntries.insert(e.id);
    for (const PageRecord& p : e.pages) nextPages.insert(p.id);
  }

  const EntryRecord* oldTop = stack_.empty() ? nullptr : &stack_.back();
  const EntryRecord* newTop = next.empty() ? nullptr : &next.back();
  // Compares entry ids, so a page change inside the shell on top does not count here; it is
  // handled by `inner` below.
  const bool rootChanges = (oldTop ? oldTop->id : 0) != (newTop ? newTop->id : 0);
  // A new top that was already on the stack means a return. From [A, B] to [A] plays B's
  // transition in reverse, and from [A] to [A, B] plays B's forward.
  const bool rootReverse = rootChanges && oldTop && newTop && oldEntries.count(newTop->id) > 0;
  PageTransition rootTransition;
  if (rootChanges && newTop) {
    rootTransition = transitionOf(rootReverse ? oldTop->pages.back().route : newTop->pages.back().route);
  }

  // The shell on top keeps its place: its own navigator shows the change.
  struct InnerChange {
    bool changes = false;
    bool reverse = false;
    PageTransition transition;
  } inner;
  if (!rootChanges && newTop && newTop->shell && !oldTop->pages.empty() && !newTop->pages.empty()) {
    const PageRecord& was = oldTop->pages.back();
    const PageRecord& now = newTop->pages.back();
    if (was.id != now.id) {
      inner.changes = true;
      inner.reverse = oldPages.count(now.id) > 0;
      inner.transition = transitionOf(inner.reverse ? was.route : now.route);
    }
  }

  // The pictures must be taken before any page is added or hidden below. The first stack has
  // nothing to animate from, so no picture is taken for it.
  if (rootChanges) root->beginChange(animationsEnabled_ && hadPages);
  if (inner.changes && newTop->navigator) newTop->navigator->beginChange(animationsEnabled_);

  std::vector<std::pair<RouterState, QPointer<QWidget>>> added;
  for (const EntryRecord& e : next) {
    if (e.shell && !oldEntries.count(e.id) && e.shellWidget) root->addPage(e.shellWidget);
    for (const PageRecord& p : e.pages) {
      if (oldPages.count(p.id)) continue;
      if (p.widget) {
        if (e.shell) {
          if (e.navigator) e.navigator->addPage(p.widget);
        } else {
          root->addPage(p.widget);
        }
      }
      added.emplace_back(p.state, p.widget);
    }
  }

  std::vector<RouterState> removed;
  std::optional<RouterState> popped;
  // Walked from the top down, so the innermost page is reported first. finishPush only queues the
  // results, so the waiting coroutines resume when the new stack already stands.
  for (auto e = stack_.rbegin(); e != stack_.rend(); ++e) {
    for (auto p = e->pages.rbegin(); p != e->pages.rend(); ++p) {
      if (nextPages.count(p->id)) continue;
      const bool isPopped = p->id == poppedId;
      finishPush(p->result, isPopped ? popResult : QVariant());
      if (isPopped) {
        popped = p->state;
      } else {
        removed.push_back(p->state);
      }
      if (p->widget) {
        p->widget->hide();
        p->widget->deleteLater();
      }
    }
    if (!nextEntries.count(e->id) && e->shellWidget) {
      e->shellWidget->hide();
      e->shellWidget->deleteLater();
    }
  }

  // oldTop points into the old stack and dangles from here on; the transitions and the states for
  // the signals were copied before.
  stack_ = std::move(next);

  // Navigators of covered shells are brought up to date too, without animation, so they show the
  // right page when they are uncovered.
  for (const EntryRecord& e : stack_) {
    if (!e.navigator) continue;
    const bool isTop = &e == &stack_.back();
    QWidget* top = e.pages.empty() ? nullptr : e.pages.back().widget.data();
    if (isTop && inner.changes) {
      e.navigator->showTop(top, inner.transition, inner.reverse, animationsEnabled_);
    } else {
      e.navigator->showTop(top, PageTransition(), false, false);
    }
  }
  root->showTop(stack_.empty() ? nullptr : stack_.back().widget(), rootTransition, rootReverse,
                rootChanges && animationsEnabled_);

  const RouterState after = state();
  lastLocation_ = after.location;
  // A handler may destroy the router, so `self` is tested after a signal before more is sent, and
  // the lists are locals. Handlers see the new stack, and a navigation they ask for waits in
  // run().
  QPointer<Router> self(this);
  for (const RouterState& page : removed) {
    Q_EMIT pageRemoved(page);
    if (!self) return;
  }
  if (popped) {
    Q_EMIT pagePopped(*popped, popResult);
    if (!self) return;
  }
  for (const auto& [page, widget] : added) {
    Q_EMIT pagePushed(page, widget);
    if (!self) return;
  }
  // The key is compared as well, because pushing the current location again leaves the location
  // the same but changes "/a" to "/a#1".
  if (!hadPages || after.location != before.location || after.pageKey != before.pageKey) {
    Q_EMIT locationChanged(after);
  }
}

}  // namespace corvel::platform
