/*
 * Arranges the page and the navigation frames around it, and keeps both in step with the window's
 * width, the route and the session. Two paths run side by side: applyLayout picks the form factor
 * and placeChildren sets geometry from it, while updateView gathers the watched providers and the
 * location into one model and hands it to the three frames. Presses in the frames come back as
 * signals that end in the router or in setMenuOpen. menuOpen_ is the wanted state and
 * menuProgress_ the position on the way there, and placeChildren needs both.
 */
#include "app/shell/home_shell.h"

#include "app/auth/confirm_logout.h"
#include "app/auth/nav_entry.h"
#include "app/auth/session_state.h"
#include "app/shell/attention_sections_provider.h"
#include "app/shell/shell_sources.h"
#include "app/ui/curves.h"
#include "app/ui/initials_of.h"
#include "app/ui/motion_duration.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace corvel {

// Lies over the page and the rail while the tablet's menu is open; a press on it closes the menu.
class MenuScrim final : public QWidget {
 public:
  explicit MenuScrim(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("shell-menu-scrim")); }
  std::function<void()> onPressed;
  qreal opacity = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    // On a tablet the scrim stays a visible widget even when the menu is closed, so at opacity 0
    // it has to paint nothing.
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.fillRect(rect(), QColor::fromRgba(HomeShell::scrimColor));
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Accepting stops the press here; an ignored one would travel on to the parent widget.
    event->accept();
    if (onPressed) onPressed();
  }
};

namespace {

// Entries without permission are left out rather than disabled, so an index into the result counts
// only the allowed ones. With the second of three entries refused, the third gets index 1.
QList<NavItemData> itemsOf(const QList<NavEntry>& entries, const PermissionSet& permissions,
                           const QSet<QString>& attention, const AppLocalizations& l10n) {
  QList<NavItemData> items;
  for (const NavEntry& entry : entries) {
    if (!entryAllowed(entry, permissions)) continue;
    items.push_back(NavItemData{entry.path, entry.icon, entry.labelIn(l10n), attention.contains(entry.path)});
  }
  return items;
}

}  // namespace

// The three frames are made whatever the form factor and later only shown or hidden, so crossing a
// breakpoint keeps them. The consumer is initialised after them because its callback writes into
// them.
HomeShell::HomeShell(platform::Router* router, QWidget* child, QWidget* parent)
    : QWidget(parent),
      router_(router),
      child_(child),
      bottomBar_(new BottomTabBar(this)),
      rail_(new NavRail(this)),
      sideMenu_(new SideMenu(this)),
      scrim_(new MenuScrim(this)),
      menuAnimation_(new QVariantAnimation(this)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-shell"));
  if (child_) child_->setParent(this);
  // Stacking, bottom to top: the page, the rail, the scrim, the side menu, the bottom bar.
  if (child_) child_->lower();
  rail_->raise();
  scrim_->raise();
  sideMenu_->raise();
  bottomBar_->raise();
  scrim_->onPressed = [this] { setMenuOpen(false); };

  menuAnimation_->setEasingCurve(easeOutCubicEasing());
  connect(menuAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    menuProgress_ = value.toReal();
    placeChildren();
  });

  connect(bottomBar_, &BottomTabBar::tabActivated, this, &HomeShell::navigate);
  connect(rail_, &NavRail::tabActivated, this, &HomeShell::navigate);
  connect(rail_, &NavRail::menuRequested, this, [this] { setMenuOpen(true); });
  connect(rail_, &NavRail::accountRequested, this, [this] { openAccount(false); });
  connect(sideMenu_, &SideMenu::entryActivated, this, &HomeShell::closeMenuThenGo);
  connect(sideMenu_, &SideMenu::accountRequested, this, [this] { openAccount(true); });
  connect(sideMenu_, &SideMenu::logoutRequested, this, &HomeShell::logout);
  if (router_) {
    locationConnection_ = connect(router_, &platform::Router::locationChanged, this, [this] { updateView(); });
  }
  applyLayout();
}

// Cut by hand because QObject would drop the connection only after the members, the consumer among
// them, are destroyed. A location change in between would run updateView on a half-destroyed
// shell.
HomeShell::~HomeShell() { disconnect(locationConnection_); }

void HomeShell::setMenuOpen(bool open) {
  if (menuOpen_ == open) return;
  // Set before the two calls below, as both read it: one for the animation's target, the other for
  // the state given to the rail.
  menuOpen_ = open;
  animateMenu();
  updateView();
}

void HomeShell::animateMenu() {
  const qreal target = menuOpen_ ? 1 : 0;
  const auto duration = motionDuration(this, menuDuration);
  menuAnimation_->stop();
  // With no motion wanted, or no sliding menu on show, the progress jumps straight to its end and
  // the children are placed once.
  if (duration.count() <= 0 || formFactor_ != FormFactor::tablet) {
    menuProgress_ = target;
    placeChildren();
    return;
  }
  // Starts from the present position, so a reversal midway does not jump: a menu closed at 0.4
  // runs from 0.4 to 0, over the full duration.
  menuAnimation_->setStartValue(menuProgress_);
  menuAnimation_->setEndValue(target);
  menuAnimation_->setDuration(int(duration.count()));
  menuAnimation_->start();
}

void HomeShell::navigate(const QString& path) {
  if (router_) router_->go(path);
}

void HomeShell::closeMenuThenGo(const QString& path) {
  setMenuOpen(false);
  navigate(path);
}

void HomeShell::openAccount(bool fromMenu) {
  if (fromMenu) setMenuOpen(false);
  navigate(QStringLiteral("/me/profile"));
}

void HomeShell::logout() {
  // Without a provider container around the shell there is no session to end, and the press does
  // nothing.
  if (platform::ProviderContainer* container = platform::providerContainerOf(this)) {
    platform::spawn(confirmLogout(this, container, false), QStringLiteral("[auth] "));
  }
}

void HomeShell::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void HomeShell::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyLayout();
  // The constructor leaves the frames without a model, so showing the shell fills them.
  updateView();
}

// Rebuilds the whole model on each call, whatever changed. The consumer calls it again when a
// watched provider changes; route, locale and menu changes reach it through their own handlers.
void HomeShell::updateView() {
  const AppLocalizations* l10n = &l10nOf(this);
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const QSet<QString> attention = consumer_.watch(attentionSectionsProvider);
  const CurrentStaff current = consumer_.watch(currentStaffProvider);

  ShellModel model;
  model.tabs = itemsOf(navTabs(), permissions, attention, *l10n);
  model.workEntries = itemsOf(navGroupEntries(NavGroupKey::work), permissions, attention, *l10n);
  model.location = router_ ? router_->state().path : QString();
  // Both indexes are looked up in the filtered lists above, since the frames show those and not
  // the full entry lists.
  model.selectedTab = tabIndexFor(model.tabs, model.location);
  model.selectedWork = workIndexFor(model.workEntries, model.location);
  model.accountName = current.staff ? current.staff->fullName : QString();
  const ShellSources& sources = shellSources();
  model.accountPosition = sources.positionName ? sources.positionName(consumer_) : QString();
  model.initials = initialsOf(model.accountName);

  bottomBar_->setModel(model, *l10n);
  rail_->setModel(model, *l10n, menuOpen_);
  sideMenu_->setModel(model, *l10n);
}

// Safe to repeat: it measures anew on each show and resize. If the kit does not say mobile, a
// width of 1024 gives the desktop layout and 1023 the tablet one.
void HomeShell::applyLayout() {
  const double width = screenWidth(this);
  // Mobile by the kit's rule; otherwise desktop from 1024, else tablet.
  const FormFactor next = formFactorOf(this) == FormFactor::mobile ? FormFactor::mobile
                          : width >= desktopBreakpoint             ? FormFactor::desktop
                                                                   : FormFactor::tablet;
  if (next != formFactor_) {
    formFactor_ = next;
    // Outside the tablet layout nothing slides, so a running animation is dropped and the progress
    // set to its end value.
    if (formFactor_ != FormFactor::tablet) {
      menuAnimation_->stop();
      menuProgress_ = menuOpen_ ? 1 : 0;
    }
  }
  bottomBar_->setVisible(formFactor_ == FormFactor::mobile);
  rail_->setVisible(formFactor_ == FormFactor::tablet);
  scrim_->setVisible(formFactor_ == FormFactor::tablet);
  sideMenu_->setVisible(formFactor_ != FormFactor::mobile);
  placeChildren();
  if (menuOpen_ && width >= desktopBreakpoint) {
    // Closing waits for the event loop, so the menu state does not change in the middle of a
    // resize or show. Clearing it means that a window narrowed again later starts with the menu
    // closed.
    QTimer::singleShot(0, this, &HomeShell::closeMenuIfWidened);
  }
}

void HomeShell::closeMenuIfWidened() {
  // Checked again because the window may have been narrowed, hidden or had its menu closed before
  // the timer fired.
  if (menuOpen_ && isVisible() && screenWidth(this) >= desktopBreakpoint) setMenuOpen(false);
}

void HomeShell::placeChildren() {
  const int w = width();
  const int h = height();
  switch (formFactor_) {
    case FormFactor::mobile: {
      // The page keeps the full height and the bar floats over its lower edge.
      if (child_) child_->setGeometry(0, 0, w, h);
      const int barWidth = qMax(0, w - 2 * BottomTabBar::sideMargin);
      bottomBar_->setGeometry(BottomTabBar::sideMargin, h - BottomTabBar::bottomMargin - BottomTabBar::barHeight,
                              barWidth, BottomTabBar::barHeight);
      break;
    }
    case FormFactor::desktop:
      sideMenu_->setGeometry(0, 0, SideMenu::menuWidth, h);
      // Undoes what the tablet case may have left behind: a closed menu there lets the mouse
      // through and is disabled.
      sideMenu_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
      sideMenu_->setFocusPolicy(Qt::NoFocus);
      sideMenu_->setEnabled(true);
      if (child_) child_->setGeometry(SideMenu::menuWidth, 0, qMax(0, w - SideMenu::menuWidth), h);
      break;
    case FormFactor::tablet: {
      rail_->setGeometry(0, 0, NavRail::railWidth, h);
      if (child_) child_->setGeometry(NavRail::railWidth, 0, qMax(0, w - NavRail::railWidth), h);
      scrim_->setGeometry(0, 0, w, h);
      scrim_->opacity = menuProgress_;
      scrim_->update();
      // Slides the menu in from the left edge: at progress 0 it lies one full width outside, at
      // 0.25 three quarters of its width are still outside, and at 1 the offset is 0.
      const int offset = int(-SideMenu::menuWidth * (1 - menuProgress_));
      sideMenu_->setGeometry(offset, 0, SideMenu::menuWidth, h);
      // While closed, neither takes pointers and the menu takes no focus.
      scrim_->setAttribute(Qt::WA_TransparentForMouseEvents, !menuOpen_);
      sideMenu_->setAttribute(Qt::WA_TransparentForMouseEvents, !menuOpen_);
      sideMenu_->setEnabled(menuOpen_);
      // While closing, the menu stays visible until the progress reaches 0; hiding it as soon as
      // menuOpen_ is false would cut the slide short.
      sideMenu_->setVisible(menuOpen_ || menuProgress_ > 0);
      break;
    }
  }
}

void HomeShell::resizeEvent(QResizeEvent*) { applyLayout(); }

void HomeShell::keyPressEvent(QKeyEvent* event) {
  // Escape is consumed only while the menu is open. In other cases the base class leaves the key
  // unaccepted, so a parent can still use it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && menuOpen_) {
    setMenuOpen(false);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void HomeShell::paintEvent(QPaintEvent*) {
  if (formFactor_ == FormFactor::mobile) return;  // the shell paints no background on phones
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(shell_colors::background));
}

}  // namespace corvel
