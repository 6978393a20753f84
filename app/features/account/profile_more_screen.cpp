/*
 * Builds the Profile & more screen: a title, the profile header and groups of tiles in one to
 * three columns inside a scroll area. updateView turns the navigation menu, filtered by
 * permission, into groups of rows, adds the app group, and hands them to a keyed list that redraws
 * a group when its look key changes. Provider changes, full-screen changes and language changes
 * lead back to updateView, while resizing and showing run applyLayout alone. Tile callbacks hold a
 * guarded pointer to the screen and start longer work as spawned tasks.
 */
#include "app/features/account/profile_more_screen.h"

#include "app/auth/confirm_logout.h"
#include "app/auth/nav_entry.h"
#include "app/auth/session_state.h"
#include "app/core/config/app_settings.h"
#include "app/core/l10n/locale_provider.h"
#include "app/desktop/desktop_app_dialog.h"
#include "app/desktop/desktop_shell.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/open_legal_page.h"
#include "app/features/account/profile_header.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/attendance/clock_in_flow.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/support/support_providers.h"
#include "app/shell/attention_sections_provider.h"
#include "app/shell/welcome_tour/welcome_tour_seen.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/tiles/settings_tile.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

const QString moreTag = QStringLiteral("[ho-so] ");
constexpr int moreHeaderGap = 20;
constexpr int moreTitleGap = 16;

// One row as drawn, with its element key.
struct MoreRow {
  QString key;
  SettingsItem item;
};

struct MoreGroup {
  QString key;
  QString title;
  QList<MoreRow> rows;
};

// What the group shows; a group whose look changes is drawn anew, one that keeps it stays.
QString lookKeyOf(const MoreGroup& group) {
  // The icon and onTap are not part of the key, so a change in those alone keeps the old tile with
  // its old callback. Anything else that must redraw a tile has to be added here. A row with a
  // dot, not destructive and with a count of 3, ends in ":10:3".
  QString key = group.key + QLatin1Char('|') + group.title;
  for (const MoreRow& row : group.rows) {
    key += QLatin1Char('|') + row.key + QLatin1Char(':') + row.item.title + QLatin1Char(':') +
           QString::number(row.item.dot) + QString::number(row.item.destructive) + QLatin1Char(':') +
           QString::number(row.item.count);
  }
  return key;
}

QWidget* makeGroup(const MoreGroup& group, QWidget* parent) {
  QList<SettingsItem> items;
  for (const MoreRow& row : group.rows) items.append(row.item);
  auto* view = new SettingsGroup(group.title, items, parent);
  view->setObjectName(QStringLiteral("more-group-") + group.key);
  // A group beside a taller one keeps its rows at the top of the cell.
  if (auto* column = qobject_cast<QVBoxLayout*>(view->layout())) column->addStretch(1);
  const QList<SettingsTile*> tiles = view->tiles();
  // Tiles and rows are matched by position, as both come from the same list; the double bound
  // keeps the index valid if the counts differ.
  for (qsizetype i = 0; i < tiles.size() && i < group.rows.size(); ++i) tiles[i]->setObjectName(group.rows[i].key);
  return view;
}

// The parameters are taken by value so that they live in the coroutine's frame and stay valid
// after the caller returns. A router that is already gone ends the task quietly.
QCoro::Task<> pushLocation(QPointer<platform::Router> router, QString location) {
  if (!router) co_return;
  (void)co_await router->push(std::move(location));
}

QCoro::Task<> openDesktopAppDialog(QPointer<QWidget> view) {
  // The guarded pointer is tested before the dialog is given this widget to open from.
  if (!view) co_return;
  const ModalBuilder builder = [](ModalRoute* route) -> QWidget* { return new DesktopAppDialog(route); };
  (void)co_await showAppDialog<bool>(view, builder, true);
}

// No stored locale counts as not English, so the language tile then shows the Vietnamese text and
// the first switch goes to English.
bool isEnglish(const std::optional<QLocale>& locale) { return locale && locale->language() == QLocale::English; }

}  // namespace

// A tab counts only if the permissions allow it, so a path under a tab this person does not have
// is treated as outside. openEntry uses the answer to choose between going and pushing.
bool entryInsideTab(const QString& path, const PermissionSet& permissions) {
  for (const NavEntry& tab : navTabs()) {
    if (entryAllowed(tab, permissions) && locationWithin(path, tab.path)) return true;
  }
  return false;
}

int moreGroupColumns(int availableWidth) {
  // The larger limit is tested first, since a width that reaches it also reaches the smaller one.
  // A width exactly at a limit already gets the larger number of columns.
  if (availableWidth >= ProfileMoreScreen::threeColumnsFrom) return 3;
  if (availableWidth >= ProfileMoreScreen::twoColumnsFrom) return 2;
  return 1;
}

ProfileMoreScreen::ProfileMoreScreen(LinkOpener openLink, QWidget* parent)
    : QWidget(parent), openLink_(std::move(openLink)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("profile-more-screen"));
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("more-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, so the groups reflow into fewer columns and the
  // horizontal bar can stay off.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  scroll_->setWidget(content);
  makeColumn(this)->addWidget(scroll_);

  column_ = makeColumn(content);
  title_ = new PlainLabel(l10nOf(this).text(account_texts::moreTitle), appFont(24, 800), palette::text, content);
  title_->setObjectName(QStringLiteral("more-title"));
  column_->addWidget(title_);
  column_->addSpacing(moreTitleGap);
  header_ = new ProfileHeader(content);
  column_->addWidget(header_);
  column_->addSpacing(moreHeaderGap);
  groups_ = new KeyedList(content);
  groups_->setObjectName(QStringLiteral("more-groups"));
  groups_->setSpacing(groupGap, groupGap);
  column_->addWidget(groups_);
  column_->addStretch(1);
  // These calls need column_, title_ and groups_ to exist, so they come after the widgets are
  // built.
  watchDesktopShell();
  applyLayout();
  updateView();
}

void ProfileMoreScreen::watchDesktopShell() {
  DesktopShell* shell = desktopShell();
  // The lookup is repeated on each update, and this test keeps the signal connected once per
  // shell. When the shell is another one, the old one is disconnected first so that it no longer
  // triggers updates here.
  if (shell == shell_) return;
  if (shell_) shell_->disconnect(this);
  shell_ = shell;
  // Full screen can also change without the tile being tapped; the update then corrects the tile's
  // icon and title.
  if (shell) connect(shell, &DesktopShell::fullScreenChanged, this, [this] { consumer_.scheduleUpdate(); });
}

int ProfileMoreScreen::groupsWidth() const {
  // Uses the margins in force now, so applyLayout must set the new ones before it asks for this
  // width.
  const QMargins margins = column_->contentsMargins();
  return width() - margins.left() - margins.right();
}

void ProfileMoreScreen::applyLayout() {
  const int side = pickByFormFactor<int>(this, 32, 16, 24);
  // On mobile the last group must scroll clear of the bottom bar, so its inset is added to the 16
  // px gap.
  const int bottom = isMobile(this) ? bottomBarInset(this) + 16 : 32;
  column_->setContentsMargins(side, isWide(this) ? 24 : 12, side, bottom);
  title_->setVisible(isWide(this));
  // Comes after the margins are set, because groupsWidth subtracts them: a 1000 px screen with
  // side margins of 24 has 952 px for the columns.
  groups_->setColumns(moreGroupColumns(groupsWidth()));
}

void ProfileMoreScreen::updateView() {
  watchDesktopShell();
  applyLayout();
  const AppLocalizations& l10n = l10nOf(this);
  // These values are watched, not just read, so a change in one of them runs updateView again.
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const QSet<QString> attention = consumer_.watch(attentionSectionsProvider);
  const std::optional<QLocale> locale = consumer_.watch(localeProvider);
  const int unreadSupport = consumer_.watch(supportUnreadCountProvider);
  const platform::AsyncValue<TaskBoard> board = consumer_.watch(taskBoardProvider);
  const platform::AsyncValue<AttendanceStatus> attendance = consumer_.watch(attendanceStatusProvider);
  // The clamp works on 64 bits before the cast to int, so a huge number cannot wrap: 12000 becomes
  // 9999 and a negative one becomes 0. Without a board the count is 0.
  const int openTasks = board.hasValue() ? int(std::clamp<qint64>(board.value().open, 0, 9999)) : 0;
  const bool onShift = attendance.hasValue() && attendance.value().onShift;
  title_->setText(l10n.text(account_texts::moreTitle));

  // The callbacks live in the tiles and in copies of their items. The guarded pointer turns null
  // once the screen is destroyed, and a late tap then does nothing.
  const QPointer<ProfileMoreScreen> self(this);
  QList<MoreGroup> groups;
  for (const NavGroup& group : navMenuGroups()) {
    // Any group other than mine gets the key "work", which also names its widget
    // "more-group-work".
    MoreGroup shown{
        group.key == NavGroupKey::mine ? QStringLiteral("mine") : QStringLiteral("work"), group.labelIn(l10n), {}};
    for (const NavEntry& entry : group.entries) {
      if (!entryAllowed(entry, permissions)) continue;
      // Copied into a local so that the callback owns its path and does not depend on the menu
      // entry. The same path forms the row key, for example "more-/me/tasks", and is looked up in
      // the attention set for the dot.
      const QString path = entry.path;
      shown.rows.append(
          {QStringLiteral("more-") + path, SettingsItem{.icon = glyphName(entry.icon),
                                                        .title = entry.labelIn(l10n),
                                                        .onTap =
                                                            [self, path] {
                                                              if (self) self->openEntry(path);
                                                            },
                                                        .dot = attention.contains(path),
                                                        .count = path == QLatin1String("/me/tasks") ? openTasks : 0}});
    }
    // A group whose entries are all forbidden is left out, so no heading stands over an empty
    // list.
    if (!shown.rows.isEmpty()) groups.append(std::move(shown));
  }

  // The addresses are read on each update and copied into the callbacks. Since they are not in the
  // look key, a kept group goes on using the addresses it was built with.
  const AppSettings settings = readAppSettings();
  const QString privacyUrl = settings.privacyUrl;
  const QString termsUrl = settings.termsUrl;
  // Without a shell the tile offers to enter full screen, and toggleFullScreen then does nothing.
  const bool fullScreen = shell_ && shell_->isFullScreen();
  MoreGroup app{QStringLiteral("app"), l10n.text(account_texts::appGroup), {}};
  // The clock-out row exists only during a shift. When the attendance value changes, the row comes
  // or goes, the group's look key changes with it and the group is redrawn.
  if (onShift) {
    app.rows.append(
        {QStringLiteral("more-clock-out"),
         SettingsItem{
             .icon = QStringLiteral("timer_off"), .title = l10n.text(account_texts::clockOut), .onTap = [self] {
               if (self)
                 platform::spawn(clockOutWithConfirm(self.data(), self->consumer_.container()),
                                 QStringLiteral("[cham-cong] "));
             }}});
  }
  // The title follows the current locale, so a switch changes the look key even before other texts
  // are compared.
  app.rows.append({QStringLiteral("more-language"),
                   SettingsItem{.icon = QStringLiteral("language"),
                                .title = l10n.text(isEnglish(locale) ? account_texts::languageEnglish
                                                                     : account_texts::languageVietnamese),
                                .onTap = [self] {
                                  if (self) self->switchLanguage();
                                }}});
  app.rows.append(
      {QStringLiteral("more-full-screen"),
       SettingsItem{.icon = fullScreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
                    .title = l10n.text(fullScreen ? account_texts::exitFullScreen : account_texts::fullScreen),
                    .onTap = [self] {
                      if (self) self->toggleFullScreen();
                    }}});
  // The dialog is awaited in a spawned task, so the tap handler returns without waiting for it to
  // close.
  app.rows.append({QStringLiteral("more-desktop-app"), SettingsItem{.icon = QStringLiteral("desktop_windows"),
                                                                    .title = l10n.text(account_texts::desktopApp),
                                                                    .onTap = [self] {
                                                                      if (self)
                                                                        platform::spawn(
                                                                            openDesktopAppDialog(self.data()), moreTag);
                                                                    }}});
  app.rows.append(
      {QStringLiteral("more-guide"),
       SettingsItem{
           .icon = QStringLiteral("help_outline"), .title = l10n.text(account_texts::replayGuide), .onTap = [self] {
             if (self) self->consumer_.notifier(welcomeTourSeenProvider).replayWelcomeTour();
           }}});
  // Unread messages appear as a dot, not as a number: 1 and 5 unread look the same and do not
  // redraw the group.
  app.rows.append({QStringLiteral("more-support"), SettingsItem{.icon = QStringLiteral("support_agent"),
                                                                .title = l10n.text(account_texts::corvelSupport),
                                                                .onTap =
                                                                    [self] {
                                                                      if (!self) return;
                                                                      if (platform::Router* router =
                                                                              platform::Router::of(self)) {
                                                                        router->go(QStringLiteral("/me/support"));
                                                                      }
                                                                    },
                                                                .dot = unreadSupport > 0}});
  app.rows.append({QStringLiteral("more-privacy"), SettingsItem{.icon = QStringLiteral("privacy_tip"),
                                                                .title = l10n.text(account_texts::privacyPolicy),
                                                                .onTap = [self, privacyUrl] {
                                                                  if (self)
                                                                    openLegalPage(self, self->openLink_, privacyUrl);
                                                                }}});
  app.rows.append({QStringLiteral("more-terms"), SettingsItem{.icon = QStringLiteral("description"),
                                                              .title = l10n.text(account_texts::termsOfService),
                                                              .onTap = [self, termsUrl] {
                                                                if (self)
                                                                  openLegalPage(self, self->openLink_, termsUrl);
                                                              }}});
  // confirmLogout takes the container by pointer, while the clock-out flow takes it by reference.
  app.rows.append({QStringLiteral("more-logout"),
                   SettingsItem{.icon = QStringLiteral("logout"),
                                .title = l10n.text(account_texts::logout),
                                .onTap =
                                    [self] {
                                      if (self)
                                        platform::spawn(confirmLogout(self.data(), &self->consumer_.container()),
                                                        QStringLiteral("[auth] "));
                                    },
                                .destructive = true}});
  // Differs from the row above in the extra true passed to confirmLogout; both are marked
  // destructive, which is part of the look key.
  app.rows.append({QStringLiteral("more-logout-all"),
                   SettingsItem{.icon = QStringLiteral("devices"),
                                .title = l10n.text(account_texts::logoutAllDevices),
                                .onTap =
                                    [self] {
                                      if (self) {
                                        platform::spawn(confirmLogout(self.data(), &self->consumer_.container(), true),
                                                        QStringLiteral("[auth] "));
                                      }
                                    },
                                .destructive = true}});
  // Added without an emptiness test, as most of its rows do not depend on any condition. It comes
  // last, after the menu groups.
  groups.append(std::move(app));

  // The first function gives each group its key, the second builds a widget for a new key. The
  // last one is empty because an equal key means an equal look, so a kept widget has nothing to
  // update.
  setKeyedValues(
      *groups_, groups, [](const MoreGroup& group) { return lookKeyOf(group); },
      [this](const MoreGroup& group, int) { return makeGroup(group, groups_); },
      [](QWidget*, const MoreGroup&, int) {});
}

void ProfileMoreScreen::openEntry(const QString& path) {
  platform::Router* router = platform::Router::of(this);
  if (!router) return;
  // Permissions are read at the moment of the tap, with no need to watch them here. A path inside
  // an allowed tab is reached with go; any other is pushed onto the router by a spawned task.
  if (entryInsideTab(path, consumer_.read(permissionsProvider))) {
    router->go(path);
  } else {
    platform::spawn(pushLocation(router, path), moreTag);
  }
}

void ProfileMoreScreen::switchLanguage() {
  // Read at tap time, so the switch starts from the current locale and not from the one the tile
  // was drawn with.
  const bool english = isEnglish(consumer_.read(localeProvider));
  consumer_.notifier(localeProvider).setLocale(english ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English));
}

void ProfileMoreScreen::toggleFullScreen() {
  // Looked up again because the shell may have changed since the last update; with none there is
  // nothing to toggle.
  watchDesktopShell();
  if (!shell_) return;
  // The tile is not touched here: its new title comes through fullScreenChanged, which schedules
  // an update.
  platform::spawn(shell_->setFullScreen(!shell_->isFullScreen()), QStringLiteral("[desktop] "));
}

void ProfileMoreScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width can change the margins and the number of columns but not the rows, so the groups
  // are not built again.
  applyLayout();
}

void ProfileMoreScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Form factor and bottom inset are not watched values, so they are read afresh each time the
  // screen is shown.
  applyLayout();
}

void ProfileMoreScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Titles are part of the look keys, so after a language change the groups whose texts differ are
  // redrawn by the scheduled update.
  if (event->type() == QEvent::LocaleChange) consumer_.scheduleUpdate();
}

}  // namespace corvel
