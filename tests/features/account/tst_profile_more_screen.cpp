#include "app/core/config/app_settings.h"
#include "app/core/l10n/locale_provider.h"
#include "app/desktop/desktop_shell.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/my_avatar_hero.h"
#include "app/features/account/profile_header.h"
#include "app/features/account/profile_more_screen.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/features/requests/task_board_provider.h"
#include "app/features/support/support_providers.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/initials_of.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/tiles/attention_dot.h"
#include "app/ui/tiles/avatar_circle.h"
#include "app/ui/tiles/settings_tile.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/router/router.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace profile_more_test {

// Builds the fixture signed in with the permissions in options. The size and locale in options are
// overwritten by the other arguments, so a caller sets those through the parameters and uses
// options for permissions and provider overrides.
std::unique_ptr<ScreenFixture> moreAt(int width, ScreenOptions options = {},
                                      const QLocale& locale = QLocale(QLocale::English), int height = 900) {
  options.size = QSize(width, height);
  options.locale = locale;
  auto app = std::make_unique<ScreenFixture>(options);
  // As a sign-in's reply gives it: with the store's name.
  Staff staff = *app->staff();
  // The header tests expect exactly this name in the subtitle, so the two must change together.
  // The staff value is a copy, which is why it is handed back through setSignedInState before the
  // app settles.
  staff.storeName = QStringLiteral("Corvel Demo Café");
  test::setSignedInState(*app->container, staff, options.permissions);
  app->settle();
  return app;
}

// Gives null while the page is not in the window, which openMore relies on when it polls.
ProfileMoreScreen* moreScreen(ScreenFixture& app) {
  return app.find<ProfileMoreScreen>(QStringLiteral("profile-more-screen"));
}

// Opens "/me" and waits until the page shows.
bool openMore(ScreenFixture& app) {
  app.go(QStringLiteral("/me"));
  // The null check comes first because the page may not exist yet on the first polls. The result
  // is false on a timeout, so callers wrap the call in QVERIFY to stop there.
  return QTest::qWaitFor([&app] { return moreScreen(app) && moreScreen(app)->isVisible(); });
}

// The row of that key as shown now (a group drawn anew leaves its old rows hidden until they go).
SettingsTile* row(ScreenFixture& app, const QString& key) {
  // Taking the first match by name could return a hidden tile of a group that was just replaced,
  // so visibility decides. Null means that no such row is on show, which the clock-out test uses
  // as its answer. Look the row up again after a change instead of keeping the pointer.
  for (SettingsTile* tile : app.window->findChildren<SettingsTile*>(key)) {
    if (tile->isVisible()) return tile;
  }
  return nullptr;
}

// The rows of the group shown now under that key (a group whose rows change is drawn anew).
QStringList rowKeysOf(ScreenFixture& app, const QString& groupKey) {
  QStringList keys;
  ProfileMoreScreen* screen = moreScreen(app);
  if (!screen) return keys;
  for (const QString& key : screen->groups()->keys()) {
    // A key in the list is the group's name, optionally followed by '|' and more text. Only the
    // part before the first '|' is compared, so "work" still matches after its rows, and with them
    // the rest of the key, have changed.
    if (key.section(QLatin1Char('|'), 0, 0) != groupKey) continue;
    if (auto* group = qobject_cast<SettingsGroup*>(screen->groups()->childFor(key))) {
      // The tile's object name is the row key, such as "more-/me/tasks", so the result can be
      // compared directly with the expected names, order included.
      for (SettingsTile* tile : group->tiles()) keys << tile->objectName();
    }
  }
  return keys;
}

// The group keys shown, in order.
QStringList groupKeys(ScreenFixture& app) {
  QStringList keys;
  // Needs the page to be open already, since the screen is used without a null check; rowKeysOf by
  // contrast returns an empty list.
  for (const QString& key : moreScreen(app)->groups()->keys()) keys << key.section(QLatin1Char('|'), 0, 0);
  return keys;
}

// The text of the count chip, or an empty string when the tile is null or has no chip. A test that
// expects an empty count therefore learns nothing about whether the row exists.
QString countOf(SettingsTile* tile) {
  auto* chip = tile ? tile->findChild<StatusChip*>(QStringLiteral("settings-tile-count")) : nullptr;
  return chip ? chip->label() : QString();
}

// A null tile counts as having no dot, so the call can be polled while the rows are being redrawn.
bool hasDot(SettingsTile* tile) { return tile && tile->findChild<AttentionDot*>() != nullptr; }

// The router's whole page stack from the bottom up, which tells a pushed page from one that was
// gone to; the current location alone would be the same for both.
QStringList locations(ScreenFixture& app) {
  QStringList out;
  for (const platform::RouterState& page : app.router->pages()) out << page.location;
  return out;
}

// Compares the full text of each label in each toast, so a message that merely contains the text
// does not match.
bool moreToastSays(ScreenFixture& app, const QString& text) {
  for (const Toast* toast : app.window->findChildren<Toast*>()) {
    for (const QLabel* label : toast->findChildren<QLabel*>()) {
      if (label->text() == text) return true;
    }
  }
  return false;
}

// The three lists stay empty whatever the count, so a row that shows 3 for taskBoard(3) must have
// taken it from "open" and not from the length of a list.
json taskBoard(int open) {
  return json{{"waiting", json::array()}, {"doing", json::array()}, {"done", json::array()}, {"open", open}};
}

// The seed's open attendance record of the demo staff member closes: not on shift.
void endSeededShift(ScreenFixture& app) {
  // Covers all attendance records, and value() falls back to null, so a record without the field
  // is closed as well. The change reaches the page only with the next load, so call this before
  // invalidating attendanceStatusProvider.
  for (json& record : app.standIn->state().data()["attendance_records"]) {
    if (record.value("clock_out_at", json()).is_null()) record["clock_out_at"] = "2026-01-01T10:00:00Z";
  }
}

// A page of its own in the fixture's window, at a width of the test's choosing.
ProfileMoreScreen* standaloneMorePage(ScreenFixture& app, int width, LinkOpener opener = {}) {
  // The window is the parent and deletes the page, so callers do not. Raising it puts it above
  // whatever the fixture already shows, and the page works without any navigation to "/me".
  auto* page = new ProfileMoreScreen(std::move(opener), app.window.get());
  page->setGeometry(0, 0, width, 800);
  page->show();
  page->raise();
  app.settle();
  return page;
}

}  // namespace profile_more_test

using namespace profile_more_test;

// The Profile & more page on the stand-in.
class ProfileMoreScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the other slots, so it is in place before the first fixture is
  // made.
  void initTestCase() { test::trustTestCa(); }

  void sectionsFollowThePermissions_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("workRows");
    // Tasks and tickets need no permission, which keeps the work group present even for an empty
    // set.
    QTest::newRow("no keys") << QStringList{} << QStringList{"mine", "work", "app"}
                             << QStringList{"more-/me/tasks", "more-/me/tickets"};
    QTest::newRow("kitchen only") << QStringList{"kitchen"} << QStringList{"mine", "work", "app"}
                                  << QStringList{"more-/kitchen", "more-/kitchen/feedback", "more-/me/tasks",
                                                 "more-/me/tickets"};
    // The order matters as much as the content, because the lists are compared element by element.
    QTest::newRow("every key") << test::everyPermission.values() << QStringList{"mine", "work", "app"}
                               << QStringList{"more-/inventory",        "more-/menu",      "more-/kitchen",
                                              "more-/kitchen/feedback", "more-/history",   "more-/me/deliveries",
                                              "more-/me/tasks",         "more-/me/tickets"};
  }
  void sectionsFollowThePermissions() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, workRows);
    ScreenOptions options;
    options.permissions = PermissionSet(keys.begin(), keys.end());
    // The width of 1280 only has to be roomy here; the rows, not the layout, are under test.
    auto app = moreAt(1280, options);
    QVERIFY(openMore(*app));
    QCOMPARE(groupKeys(*app), groups);
    // The whole "Mine" group, whatever the keys.
    QCOMPARE(rowKeysOf(*app, QStringLiteral("mine")),
             (QStringList{"more-/me/workplaces", "more-/me/attendance", "more-/me/shifts", "more-/me/leave",
                          "more-/me/payslips", "more-/me/performance"}));
    QCOMPARE(rowKeysOf(*app, QStringLiteral("work")), workRows);
    // Polled because the clock-out row appears only once the shift status has loaded; the rows of
    // the other two groups are compared at once.
    QTRY_COMPARE(rowKeysOf(*app, QStringLiteral("app")),
                 (QStringList{"more-clock-out", "more-language", "more-full-screen", "more-desktop-app", "more-guide",
                              "more-support", "more-privacy", "more-terms", "more-logout", "more-logout-all"}));
    QVERIFY(row(*app, QStringLiteral("more-logout"))->item().destructive);
    QVERIFY(row(*app, QStringLiteral("more-logout-all"))->item().destructive);
    QVERIFY(!row(*app, QStringLiteral("more-support"))->item().destructive);
    // A permission that goes takes its rows along.
    app->container->notifier(permissionsProvider).set({});
    // With the set emptied while the page is open, the group must shrink to the same two rows as
    // in the "no keys" case, without the page being opened again.
    QTRY_COMPARE(rowKeysOf(*app, QStringLiteral("work")), (QStringList{"more-/me/tasks", "more-/me/tickets"}));
  }

  // Paths of both kinds: those under a tab's own root replace the stack, the others are laid on
  // top of "/me" so that going back returns there.
  void entriesInsideATabAreGoneToOthersPushed_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("insideTab");
    QTest::newRow("my workplaces") << "/me/workplaces" << true;
    QTest::newRow("my tasks") << "/me/tasks" << true;
    QTest::newRow("stock") << "/inventory" << false;
    QTest::newRow("kitchen") << "/kitchen" << false;
  }
  void entriesInsideATabAreGoneToOthersPushed() {
    QFETCH(QString, path);
    QFETCH(bool, insideTab);
    // Checks the rule itself first, so a failure here points at the decision and a later one at
    // the navigation that follows from it.
    QCOMPARE(entryInsideTab(path, test::everyPermission), insideTab);
    auto app = moreAt(1280);
    QVERIFY(openMore(*app));
    QVERIFY(app->click(QStringLiteral("more-") + path));
    QTRY_COMPARE(app->location(), path);
    // Taken after the location has changed, so it describes the finished navigation and can serve
    // as the reference below.
    const QStringList opened = locations(*app);
    if (insideTab) {
      // What a plain go to the path gives.
      app->go(path);
      // Going to the same path again must leave the same stack, which shows that the click did not
      // push an extra page.
      QCOMPARE(locations(*app), opened);
    } else {
      // Exactly two pages, the menu underneath and the entry on top, so one pop is enough to get
      // back.
      QCOMPARE(opened, (QStringList{"/me", path}));
      QVERIFY(app->router->pop());
      QTRY_COMPARE(app->location(), QStringLiteral("/me"));
    }
  }

  void aPathIsInsideATabOnlyWhenThatTabIsAllowed() {
    // A deeper path counts as inside the tab when the permission for that tab is held; the next
    // line drops the permission and the same path falls outside.
    QVERIFY(entryInsideTab(QStringLiteral("/orders/12"), PermissionSet{"orders"}));
    QVERIFY(!entryInsideTab(QStringLiteral("/orders/12"), PermissionSet{}));
    QVERIFY(!entryInsideTab(QStringLiteral("/history"), test::everyPermission));
    // "/meal" begins with the same letters as "/me" but is no page below it, so a plain
    // text-prefix comparison would fail here.
    QVERIFY(!entryInsideTab(QStringLiteral("/meal"), test::everyPermission));
  }

  void theTasksRowCarriesTheOpenCount_data() {
    QTest::addColumn<int>("open");  // -1: the board still loading
    QTest::addColumn<QString>("shown");
    QTest::newRow("none open") << 0 << QString();
    QTest::newRow("loading") << -1 << QString();
    QTest::newRow("three open") << 3 << QStringLiteral("3");
  }
  void theTasksRowCarriesTheOpenCount() {
    QFETCH(int, open);
    QFETCH(QString, shown);
    auto app = moreAt(1280);
    std::unique_ptr<HeldRoute> held;
    if (open < 0) {
      // The route has to be held before the provider is invalidated, otherwise the reload could be
      // answered before the test sees the loading state.
      held = std::make_unique<HeldRoute>(app->standIn.service(), "GET", QStringLiteral("/me/tasks"));
    } else {
      app->standIn->queueReplies("GET", QStringLiteral("/me/tasks"), {Reply::json(taskBoard(open))});
    }
    // The home page may have loaded the board already.
    app->standIn->clearRequests();
    // The recorded requests are cleared before this, so a request found later belongs to this
    // reload and not to one made by the home page.
    app->container->invalidate(taskBoardProvider);
    QVERIFY(openMore(*app));
    if (held) {
      QVERIFY(held->waitForRequest());
    } else {
      // A board with nothing open looks just like one that has not loaded. Waiting for the request
      // and then settling makes the empty count in the "none open" case mean a received reply.
      QTRY_VERIFY(!app->standIn->requestsTo("GET", QStringLiteral("/me/tasks")).isEmpty());
      app->settle();
    }
    QTRY_COMPARE(countOf(row(*app, QStringLiteral("more-/me/tasks"))), shown);
    QCOMPARE(countOf(row(*app, QStringLiteral("more-/me/tickets"))), QString());
    // Releasing the held reply turns loading into a board with 2 open, and the chip must appear on
    // the page that is already open.
    if (held) held->release(Reply::json(taskBoard(2)));
    if (held) QTRY_COMPARE(countOf(row(*app, QStringLiteral("more-/me/tasks"))), QStringLiteral("2"));
  }

  void clockOutRowAndPillFollowTheShift_data() {
    QTest::addColumn<QString>("status");  // "on", "off" or "loading"
    QTest::newRow("on shift") << "on";
    QTest::newRow("off shift") << "off";
    QTest::newRow("status loading") << "loading";
  }
  void clockOutRowAndPillFollowTheShift() {
    QFETCH(QString, status);
    auto app = moreAt(1280);
    // Declared after the fixture, so it is destroyed before the fixture whose service it refers
    // to.
    std::unique_ptr<HeldRoute> held;
    if (status == QLatin1String("off")) endSeededShift(*app);
    if (status == QLatin1String("loading")) {
      held = std::make_unique<HeldRoute>(app->standIn.service(), "GET", QStringLiteral("/attendance/me"));
    }
    app->container->invalidate(attendanceStatusProvider);
    QVERIFY(openMore(*app));
    if (held) QVERIFY(held->waitForRequest());
    // Only a loaded, open record counts as on shift. While the status is loading the page shows
    // the same as off shift: the pill says so and there is no row to clock out.
    const bool onShift = status == QLatin1String("on");
    ProfileHeader* header = moreScreen(*app)->header();
    QTRY_COMPARE(header->pillText(), onShift ? QStringLiteral("On shift") : QStringLiteral("Off shift"));
    QTRY_COMPARE(row(*app, QStringLiteral("more-clock-out")) != nullptr, onShift);
    if (onShift) QCOMPARE(row(*app, QStringLiteral("more-clock-out"))->item().title, QStringLiteral("Clock out"));
  }

  void theLanguageRowNamesTheLanguageAndSwitches() {
    auto app = moreAt(1280);
    // No language has been chosen yet, although the fixture was built with an English locale.
    QVERIFY(!app->container->read(localeProvider).has_value());
    QVERIFY(openMore(*app));
    // The title follows the stored choice, and having none counts as Vietnamese. That is why the
    // first click stores English and the second Vietnamese.
    QCOMPARE(row(*app, QStringLiteral("more-language"))->item().title, QStringLiteral("Tiếng Việt"));
    QVERIFY(app->click(QStringLiteral("more-language")));
    QCOMPARE(app->container->read(localeProvider)->language(), QLocale::English);
    QTRY_COMPARE(row(*app, QStringLiteral("more-language"))->item().title, QStringLiteral("English"));
    QVERIFY(app->click(QStringLiteral("more-language")));
    QCOMPARE(app->container->read(localeProvider)->language(), QLocale::Vietnamese);
    QTRY_COMPARE(row(*app, QStringLiteral("more-language"))->item().title, QStringLiteral("Tiếng Việt"));
  }

  void theSupportRowCarriesADotForUnreadMessages_data() {
    QTest::addColumn<int>("unread");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
  }
  void theSupportRowCarriesADotForUnreadMessages() {
    QFETCH(int, unread);
    ScreenOptions options;
    options.overrides.push_back(supportUnreadCountProvider.overrideWithValue(unread));
    auto app = moreAt(1280, options);
    QVERIFY(openMore(*app));
    SettingsTile* support = row(*app, QStringLiteral("more-support"));
    QCOMPARE(hasDot(support), unread > 0);
    // Unread messages are marked by the dot alone; the number is not put on a chip as it is for
    // tasks.
    QCOMPARE(countOf(support), QString());
    QVERIFY(app->click(QStringLiteral("more-support")));
    QTRY_COMPARE(app->location(), QStringLiteral("/me/support"));
  }

  void withoutADesktopShellTheFullScreenRowDoesNothing() {
    // Makes sure that no shell is left over from another test, since the rest depends on there
    // being none.
    QVERIFY(!desktopShell());
    auto app = moreAt(1280);
    QVERIFY(openMore(*app));
    QCOMPARE(row(*app, QStringLiteral("more-full-screen"))->item().title, QStringLiteral("Full screen (F11)"));
    QVERIFY(app->click(QStringLiteral("more-full-screen")));
    QCOMPARE(row(*app, QStringLiteral("more-full-screen"))->item().title, QStringLiteral("Full screen (F11)"));
    QVERIFY(!app->platform.windowManager().isFullScreen());
  }

  void theFullScreenRowFollowsTheWindow() {
    auto app = moreAt(1280);
    // Declared before the shell, which was set up with it, so it outlives the shell when the
    // locals are destroyed in reverse order.
    platform::VirtualScheduler scheduler;
    std::unique_ptr<DesktopShell> shell = test::runTask(
        setUpDesktopShell(app->platform.registry(), {}, QStringLiteral("Mở"), QStringLiteral("Thoát hẳn"), scheduler));
    QVERIFY(openMore(*app));
    // Looks the row up on each call, because the group may be drawn anew when the title changes
    // and an earlier tile would then be stale.
    const auto label = [&app] { return row(*app, QStringLiteral("more-full-screen"))->item().title; };
    QCOMPARE(label(), QStringLiteral("Full screen (F11)"));
    // Hands the key straight to the shell, so the result does not depend on which widget has the
    // focus.
    const auto press = [&shell](int key) {
      QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
      shell->handleShortcutKey(event);
    };
    press(Qt::Key_F11);
    QTRY_COMPARE(label(), QStringLiteral("Exit full screen (F11 / Esc)"));
    // Escape leaves full screen just as a second F11 would be expected to by the label's wording,
    // and the title must go back with it.
    press(Qt::Key_Escape);
    QTRY_COMPARE(label(), QStringLiteral("Full screen (F11)"));
    // The row itself asks the shell, and the label follows that too.
    QVERIFY(app->click(QStringLiteral("more-full-screen")));
    QTRY_VERIFY(shell->isFullScreen());
    QTRY_COMPARE(label(), QStringLiteral("Exit full screen (F11 / Esc)"));
    QVERIFY(app->click(QStringLiteral("more-full-screen")));
    QTRY_VERIFY(!shell->isFullScreen());
    QTRY_COMPARE(label(), QStringLiteral("Full screen (F11)"));
  }

  // Values on both sides of each limit: one column up to 699, two from 700 to 999, three from
  // 1000.
  void groupColumnsFollowTheAvailableWidth_data() {
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("columns");
    QTest::newRow("699") << 699 << 1;
    QTest::newRow("700") << 700 << 2;
    QTest::newRow("999") << 999 << 2;
    QTest::newRow("1000") << 1000 << 3;
  }
  void groupColumnsFollowTheAvailableWidth() {
    QFETCH(int, available);
    QFETCH(int, columns);
    QCOMPARE(moreGroupColumns(available), columns);
    auto app = moreAt(1280);
    ProfileMoreScreen* page = standaloneMorePage(*app, 400);
    // The limits apply to the width left for the groups, not to that of the page. Measuring the
    // difference once and adding it back gives the exact width: for 700 the page is made 700 plus
    // the margins wide, and the next check confirms it.
    const int margins = page->width() - page->groupsWidth();
    page->resize(available + margins, 800);
    app->settle();
    QCOMPARE(page->groupsWidth(), available);
    QCOMPARE(page->groups()->columns(), columns);
    if (columns != 2) return;
    // Three groups in two columns: the third starts the second row beside an empty cell, as wide
    // as the first.
    const QStringList keys = page->groups()->keys();
    QCOMPARE(keys.size(), 3);
    QWidget* first = page->groups()->childFor(keys[0]);
    QWidget* second = page->groups()->childFor(keys[1]);
    QWidget* third = page->groups()->childFor(keys[2]);
    QCOMPARE(third->x(), first->x());
    // The row's height is set by its tallest group, so the third must start below whichever of the
    // first two ends lower.
    QVERIFY(third->y() >= std::max(first->y() + first->height(), second->y() + second->height()));
    // One pixel of difference is allowed, as an odd width does not divide evenly between two
    // columns.
    QVERIFY(qAbs(third->width() - first->width()) <= 1);
    QCOMPARE(second->x() - (first->x() + first->width()), ProfileMoreScreen::groupGap);
  }

  void theHeaderShowsWhoIsSignedIn_data() {
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("with a record") << true << QStringLiteral("Quản lý ca · Corvel Demo Café");
    QTest::newRow("without a record") << false << QStringLiteral("Corvel Demo Café");
  }
  void theHeaderShowsWhoIsSignedIn() {
    QFETCH(bool, withRecord);
    QFETCH(QString, subtitle);
    auto app = moreAt(1280);
    json& records = app->standIn->state().data()["employee_records"];
    if (withRecord) {
      records[0]["photo_url"] = app->standIn.apiUrl(QStringLiteral("/files/avatar.jpg")).toString().toStdString();
    } else {
      records = json::array();
    }
    // The record may have been loaded while the fixture started, so it is fetched again after the
    // edit.
    app->container->invalidate(employeeRecordProvider);
    QVERIFY(openMore(*app));
    ProfileHeader* header = moreScreen(*app)->header();
    QCOMPARE(header->nameText(), QStringLiteral("Nguyễn Minh Demo"));
    QTRY_COMPARE(header->subtitleText(), subtitle);
    QVERIFY(header->subtitleShown());
    QCOMPARE(header->hero()->objectName(), QLatin1String(MyAvatarHero::tag));
    auto* avatar = qobject_cast<AvatarCircle*>(header->hero()->avatar());
    QVERIFY(avatar);
    QCOMPARE(avatar->sizeHint(), QSize(ProfileHeader::avatarSize, ProfileHeader::avatarSize));
    // The avatar is asked for anew on each poll and once more afterwards, so the checks hold even
    // if the hero swaps the widget when the photo arrives. Without a record the photo stays null.
    QTRY_COMPARE(qobject_cast<AvatarCircle*>(header->hero()->avatar())->photo() != nullptr, withRecord);
    avatar = qobject_cast<AvatarCircle*>(header->hero()->avatar());
    QCOMPARE(avatar->initialsView()->initials(), initialsOf(QStringLiteral("Nguyễn Minh Demo")));
    QVERIFY(header->accessibleName().startsWith(QStringLiteral("Nguyễn Minh Demo")));
    QVERIFY(app->click(QStringLiteral("profile-header")));
    QTRY_COMPARE(app->location(), QStringLiteral("/me/profile"));
  }

  void aHeaderWithoutPositionOrStoreHidesItsSubtitle() {
    // The separator belongs only between two present parts: with one missing, the other stands
    // alone, and with both missing the text is empty.
    QCOMPARE(profileHeaderSubtitle({}, {}), QString());
    QCOMPARE(profileHeaderSubtitle(QStringLiteral("Pha chế"), {}), QStringLiteral("Pha chế"));
    QCOMPARE(profileHeaderSubtitle({}, QStringLiteral("Quán A")), QStringLiteral("Quán A"));
  }

  void aWaitingOrderPutsADotOnTheKitchenRow() {
    auto app = moreAt(1280);
    QVERIFY(openMore(*app));
    // The seed has orders waiting.
    QTRY_VERIFY(hasDot(row(*app, QStringLiteral("more-/kitchen"))));
    // The neighbouring row guards against a dot that is put on the whole group.
    QVERIFY(!hasDot(row(*app, QStringLiteral("more-/menu"))));
  }

  void aLegalPageThatDoesNotOpenGivesItsAddress_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("privacy");
    QTest::newRow("privacy") << "more-privacy" << true;
    QTest::newRow("terms") << "more-terms" << false;
  }
  void aLegalPageThatDoesNotOpenGivesItsAddress() {
    QFETCH(QString, key);
    QFETCH(bool, privacy);
    auto app = moreAt(1280);
    QStringList opened;
    bool opens = true;
    standaloneMorePage(*app, 800, [&opened, &opens](const QString& url) {
      opened << url;
      return opens;
    });
    const AppSettings settings = readAppSettings();
    const QString url = privacy ? settings.privacyUrl : settings.termsUrl;
    QVERIFY(app->click(key));
    QCOMPARE(opened, QStringList{url});
    // A successful opening stays silent, which also ensures that the toast found later comes from
    // the second click.
    QCOMPARE(app->window->findChildren<Toast*>().size(), 0);
    opens = false;
    QVERIFY(app->click(key));
    QTRY_VERIFY(moreToastSays(*app, QStringLiteral("Could not open the page. Go directly to: ") + url));
  }

  void theTitleShowsOnlyWhenWide_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("title");
    QTest::newRow("phone") << 390 << false;
    QTest::newRow("tablet") << 800 << true;
  }
  void theTitleShowsOnlyWhenWide() {
    QFETCH(int, width);
    QFETCH(bool, title);
    auto app = moreAt(width);
    QVERIFY(openMore(*app));
    // The title widget is there at both widths and only its visibility changes, so finding it is
    // required before visibility is compared.
    QWidget* shown = app->find(QStringLiteral("more-title"));
    QVERIFY(shown);
    QCOMPARE(shown->isVisible(), title);
  }

  // Each layout in both languages, for a person to look at.
  void pictures() {
    // Pictures are made only on request; without the variable the slot is reported as skipped
    // rather than passed.
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        ScreenOptions options;
        options.overrides.push_back(supportUnreadCountProvider.overrideWithValue(2));
        auto fixture = moreAt(width, options, locale, 1100);
        ScreenFixture& app = *fixture;
        app.standIn->queueReplies("GET", QStringLiteral("/me/tasks"), {Reply::json(taskBoard(3))});
        app.container->invalidate(taskBoardProvider);
        QVERIFY(openMore(app));
        // Waits for the task count and then the pill, so that no picture is taken while either is
        // still loading.
        QTRY_COMPARE(countOf(row(app, QStringLiteral("more-/me/tasks"))), QStringLiteral("3"));
        QTRY_COMPARE(moreScreen(app)->header()->pillText(), locale == QLocale(QLocale::English)
                                                                ? QStringLiteral("On shift")
                                                                : QStringLiteral("Đang trong ca"));
        app.settle();
        // The first two letters of the locale name and the width keep the six files apart, for
        // example more-en-390.png and more-vi-1280.png.
        app.window->grab().save(folder + QStringLiteral("/more-%1-%2.png").arg(locale.name().left(2)).arg(width));
      }
    }
  }
};

// The test class is declared in this source file, so the moc output has to be included below for
// its slots to be known.
CORVEL_TEST(ProfileMoreScreenTest);

#include "tst_profile_more_screen.moc"
