/*
 * Checks that a settings group, a switch tile, a dot and an avatar derive what they show from the
 * data they are given. Groups are built from a list of items, and the checks then look inside the
 * finished tiles by type or object name. Two of the slots also click, to see that a handler runs
 * and what value it gets. Nothing is shared between slots, so they can run in any order.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/images/network_image.h"
#include "app/ui/tiles/attention_dot.h"
#include "app/ui/tiles/avatar_circle.h"
#include "app/ui/tiles/settings_tile.h"
#include "app/ui/tiles/switch_tile.h"
#include "app/ui/toggle_switch.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;

class TilesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void groupOfOneHasBothCornersAndNoDivider() {
    SettingsGroup group(QStringLiteral("Account"),
                        {SettingsItem{.icon = QStringLiteral("person"), .title = QStringLiteral("Profile")}});
    QCOMPARE(group.tiles().size(), 1);
    QVERIFY(group.tiles()[0]->isFirst() && group.tiles()[0]->isLast());
    QCOMPARE(group.dividerCount(), 0);
    QVERIFY(!group.findChild<QWidget*>("settings-divider"));
  }

  void tilesShowTheirMarks() {
    int taps = 0;
    SettingsGroup group(QStringLiteral("Account"),
                        {SettingsItem{.icon = QStringLiteral("person"),
                                      .title = QStringLiteral("Profile"),
                                      .onTap = [&] { ++taps; },
                                      .dot = true},
                         SettingsItem{.icon = QStringLiteral("inbox"), .title = QStringLiteral("Requests"), .count = 3},
                         SettingsItem{.icon = QStringLiteral("logout"),
                                      .title = QStringLiteral("Sign out"),
                                      .onTap = [] {},
                                      .destructive = true}});
    group.show();
    const auto tiles = group.tiles();
    QCOMPARE(tiles.size(), 3);
    // Dividers sit between neighbours, so n tiles give n - 1 of them: 3 tiles, 2 dividers, and
    // none for the single tile above.
    QCOMPARE(group.dividerCount(), 2);
    QVERIFY(tiles[0]->isFirst() && !tiles[0]->isLast());
    QVERIFY(!tiles[1]->isFirst() && !tiles[1]->isLast());
    QVERIFY(tiles[2]->isLast());
    QVERIFY(tiles[0]->findChild<AttentionDot*>());
    QVERIFY(!tiles[1]->findChild<AttentionDot*>());
    auto* count = tiles[1]->findChild<StatusChip*>("settings-tile-count");
    QVERIFY(count);
    QCOMPARE(count->label(), QStringLiteral("3"));
    QCOMPARE(count->tone(), ChipTone::warning);
    QVERIFY(count->isDense());
    QVERIFY(tiles[0]->findChild<QWidget*>("settings-tile-chevron"));
    QVERIFY(!tiles[2]->findChild<QWidget*>("settings-tile-chevron"));  // destructive: no chevron
    QVERIFY(!tiles[1]->isInteractive());                               // no action
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    QCOMPARE(taps, 1);
  }

  void attentionDotSize() {
    AttentionDot plain(8);
    QCOMPARE(plain.sizeHint(), QSize(8, 8));
    AttentionDot ringed(8, QColor(Qt::white));
    // The optional ring colour widens the hint by 3 both ways, from 8 to 11, so a layout leaves
    // room for the ring.
    QCOMPARE(ringed.sizeHint(), QSize(11, 11));
  }

  void switchTile() {
    // Optional, so that a handler which never ran (empty) differs from one that reported false.
    std::optional<bool> reported;
    SwitchTile on(
        true, [&](bool v) { reported = v; }, QStringLiteral("Accept orders"));
    on.show();
    QVERIFY(on.value());
    QCOMPARE(on.toggle()->accessibleName(), QStringLiteral("Accept orders"));
    QTest::mouseClick(on.toggle(), Qt::LeftButton);
    // The handler gets the value being asked for, not the current one: the tile starts at true, so
    // a click reports false.
    QCOMPARE(reported, std::optional<bool>(false));
    SwitchTile off(false, {}, QStringLiteral("x"));
    QVERIFY(!off.toggle()->isInteractive());  // no handler: disabled
  }

  void avatarWithoutPhotoShowsInitials_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    // Three spaces are not an empty string, so this row fails if the avatar tests the url with
    // isEmpty alone.
    QTest::newRow("spaces") << QStringLiteral("   ");
  }
  void avatarWithoutPhotoShowsInitials() {
    QFETCH(QString, url);
    AvatarCircle avatar(QStringLiteral("Nguyễn Văn An"), url, 40);
    QVERIFY(!avatar.photo());
    QVERIFY(avatar.initialsView());
    QVERIFY(!avatar.initialsView()->initials().isEmpty());
    QCOMPARE(avatar.size(), QSize(40, 40));
  }
};

CORVEL_TEST(TilesTest);
#include "tst_tiles.moc"
