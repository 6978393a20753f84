/*
 * Checks a message bar through its child widgets: which parts show in a given state, what the
 * close button calls, and that the four severities look different. The root is shown before
 * visibility is checked, because isVisible() stays false for the children of a hidden window.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/pressable_ink_tile.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace corvel;

class InfoBarTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsTitleAndMessageAsPlainText() {
    QWidget root;
    setLocalizationScope(&root, QLocale(QLocale::English));
    auto* bar = new InfoBar(InfoBarSeverity::error, &root);
    // With the plain text format these tags appear as typed characters instead of making the title
    // bold.
    bar->setTitle(QStringLiteral("<b>Title</b>"));
    QCOMPARE(bar->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(bar->messageLabel()->textFormat(), Qt::PlainText);
    root.show();
    QVERIFY(bar->titleLabel()->isVisible());
    QVERIFY(!bar->messageLabel()->isVisible());  // no message: no second line
    bar->setMessage(QStringLiteral("Message"));
    QVERIFY(bar->messageLabel()->isVisible());
    QVERIFY(!bar->closeButton()->isVisible());
  }

  void closeButtonRunsTheOwnersStep() {
    QWidget root;
    setLocalizationScope(&root, QLocale(QLocale::Vietnamese));
    auto* bar = new InfoBar(InfoBarSeverity::success, &root);
    int closes = 0;
    bar->setOnClose([&] { ++closes; });
    root.show();
    auto* close = qobject_cast<PressableInkTile*>(bar->closeButton());
    QVERIFY(close && close->isVisible());
    QCOMPARE(close->toolTip(), QStringLiteral("Đóng"));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closes, 1);
    QVERIFY(bar->isVisible());  // the owner decides what closing does
    // An empty callback hides the button again, so its visibility follows whether a callback is
    // set.
    bar->setOnClose({});
    QVERIFY(!close->isVisible());
  }

  void severitiesHaveDistinctLooks() {
    // Sets drop duplicates, so a size of 4 means no two severities share a value.
    QSet<QRgb> fills;
    QSet<QString> icons;
    for (auto s : {InfoBarSeverity::info, InfoBarSeverity::success, InfoBarSeverity::warning, InfoBarSeverity::error}) {
      fills.insert(infoBarColors(s).fill.rgba());
      icons.insert(infoBarIconName(s));
    }
    QCOMPARE(fills.size(), 4);
    QCOMPARE(icons.size(), 4);
  }
};

CORVEL_TEST(InfoBarTest);
#include "tst_info_bar.moc"
