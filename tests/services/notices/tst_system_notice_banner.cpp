/*
 * Drives a real SystemNoticeBanner in a shown window and reads back its labels and buttons by
 * object name. The first three tests build a BannerWindow; where one needs content it sets the
 * rig's public reply, calls refresh() and waits for the banner to follow. The last test takes the
 * signed-in path through a ScreenFixture instead. A reply has to be in place before the refresh,
 * since the fetch answers with whatever the rig holds at that moment.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/services/notice_banners.h"
#include "app/services/system_status.h"
#include "app/ui/plain_label.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "tests/services/notices/notices_rig.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace corvel;
using test::noticeJson;
using test::rigStart;

namespace {

// Formats in the machine's local zone, so the expected texts hold wherever the tests run: 08:00
// UTC reads "08:00 01/03" at UTC and "15:00 01/03" at UTC+7.
QString localTime(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm dd/MM")); }

// Members are destroyed in reverse order, so the window and the banner it owns go before the rig
// with their container. With `rig` declared below `window`, the banner would outlive it.
struct BannerWindow {
  test::NoticesRig rig;
  QWidget window;
  SystemNoticeBanner* banner = nullptr;

  explicit BannerWindow(const QLocale& locale, QSize size = {1280, 400}) {
    platform::setProviderScope(&window, *rig.container);
    setLocalizationScope(&window, locale);
    auto* layout = new QVBoxLayout(&window);
    banner = new SystemNoticeBanner(&window);
    layout->addWidget(banner);
    layout->addStretch();
    window.resize(size);
    window.show();
  }
  // A missing label and a hidden one both give "<hidden>", so a failed comparison prints that text
  // instead of dereferencing null. isVisibleTo() heeds hidden parents below the window, not
  // whether the window itself is on screen.
  QString text(const char* key) const {
    auto* label = window.findChild<PlainLabel*>(QString::fromLatin1(key));
    return label && label->isVisibleTo(&window) ? label->text() : QStringLiteral("<hidden>");
  }
  bool shows(const char* key) const {
    auto* view = window.findChild<QWidget*>(QString::fromLatin1(key));
    return view && view->isVisibleTo(&window);
  }
};

}  // namespace

class SystemNoticeBannerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // No refresh runs here, so this is the banner before any reply has come in.
  void showsNothingWithoutNoticesOrPause() {
    BannerWindow view(QLocale(QLocale::Vietnamese));
    QVERIFY(!view.banner->isVisibleTo(&view.window));
  }

  void showsThePauseAndTheFirstNotice_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts");
    const QDateTime reopen = rigStart.addSecs(3 * 3600);
    const QDateTime start = rigStart.addSecs(-3600);
    QTest::newRow("vi") << QLocale(QLocale::Vietnamese)
                        << QStringList{
                               "Hệ thống đang tạm ngưng nhận đơn mới",
                               "Nâng cấp\nDự kiến mở lại lúc " + localTime(reopen) +
                                   ".\nMọi kênh tạm chưa tạo được đơn mới. Thanh toán, bếp và gọi nhân viên vẫn chạy "
                                   "bình thường.",
                               "Đang diễn ra · Tiêu đề s",
                               "Nội dung\nTừ " + localTime(start) + " đến " + localTime(rigStart.addSecs(3600)) +
                                   " (dự kiến)\nCòn 2 thông báo hệ thống khác sau thông báo này",
                           };
    QTest::newRow("en") << QLocale(QLocale::English)
                        << QStringList{
                               "New orders are paused system-wide",
                               "Nâng cấp\nExpected to reopen at " + localTime(reopen) +
                                   ".\nNo channel can create new orders right now. Payments, kitchen and staff calls "
                                   "keep working.",
                               "Happening now · Tiêu đề s",
                               "Nội dung\nFrom " + localTime(start) + " to " + localTime(rigStart.addSecs(3600)) +
                                   " (expected)\n2 more system notices after this one",
                           };
  }
  void showsThePauseAndTheFirstNotice() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    BannerWindow view(locale);
    // "s" comes second in the reply yet is the one shown, ahead of "t" and "f", which make up the
    // two others counted in the text. The reason and the content carry outer spaces here and none
    // in the expected texts, so both must be trimmed.
    view.rig.publicReply.body = {
        {"notices", {noticeJson("t", "MEO"), noticeJson("s", "SU_CO", -60, 60), noticeJson("f", "TINH_NANG_MOI")}},
        {"ordering_pause",
         {{"paused", true},
          {"reason", "  Nâng cấp "},
          {"reopen_at", rigStart.addSecs(3 * 3600).toString(Qt::ISODate).toStdString()}}},
    };
    view.rig.refresh();
    QTRY_COMPARE(view.text("tam-ngung-nhan-don-tieu-de"), texts[0]);
    QCOMPARE(view.text("tam-ngung-nhan-don-noi-dung"), texts[1]);
    QVERIFY(!view.shows("tam-ngung-nhan-don-an"));
    QCOMPARE(view.text("thong-bao-he-thong-tieu-de"), texts[2]);
    QCOMPARE(view.text("thong-bao-he-thong-noi-dung"), texts[3]);
    QVERIFY(view.shows("thong-bao-he-thong-s"));
    QVERIFY(!view.shows("thong-bao-he-thong-chi-tiet"));  // no link in the notice
  }

  void hidingShowsTheNextNoticeWithItsLink() {
    BannerWindow view(QLocale(QLocale::English));
    nlohmann::json tip = noticeJson("t", "MEO");
    tip["chi_tiet_url"] = "https://corvel.example/help/meo";
    nlohmann::json elsewhere = noticeJson("p", "CHINH_SACH", -30);
    // This host merely begins with the site's host, so the link is dropped while the notice itself
    // stays and is shown without a detail button.
    elsewhere["chi_tiet_url"] = "https://corvel.example.evil.test/help";
    view.rig.publicReply.body = {{"notices", {tip, elsewhere}}};
    view.rig.refresh();
    QTRY_COMPARE(view.text("thong-bao-he-thong-tieu-de"), QStringLiteral("Tip · Tiêu đề t"));
    QVERIFY(view.shows("thong-bao-he-thong-chi-tiet"));
    auto* close = view.window.findChild<QToolButton*>(QStringLiteral("thong-bao-he-thong-an"));
    QCOMPARE(close->toolTip(), QStringLiteral("Hide notice"));
    close->click();
    QTRY_COMPARE(view.text("thong-bao-he-thong-tieu-de"), QStringLiteral("Terms & policies · Tiêu đề p"));
    QVERIFY(!view.shows("thong-bao-he-thong-chi-tiet"));
    // The button is looked up again, so the test does not rely on the first one surviving the
    // change of notice. Nothing is left to show after this, and the whole banner goes.
    view.window.findChild<QToolButton*>(QStringLiteral("thong-bao-he-thong-an"))->click();
    QTRY_VERIFY(!view.banner->isVisibleTo(&view.window));
  }

  // In the home shell against the stand-in: the signed-in call brings the demo's staff notice.
  void theShellShowsTheStaffNoticesOfTheService() {
    test::ScreenFixture app;
    SystemStatusNotifier& notifier = app.container->notifier(systemStatusProvider);
    // Set before the refresh, because it decides which of the two status calls is made.
    notifier.setSignedIn(true);
    platform::spawn(notifier.refreshSystemStatus(), QStringLiteral("[test] "));
    // The label is looked up anew on every retry and checked for null first, as it may not exist
    // yet.
    QTRY_VERIFY(app.find<PlainLabel>(QStringLiteral("thong-bao-he-thong-tieu-de")) &&
                app.find<PlainLabel>(QStringLiteral("thong-bao-he-thong-tieu-de"))->isVisible());
    QCOMPARE(app.find<PlainLabel>(QStringLiteral("thong-bao-he-thong-tieu-de"))->text(),
             QStringLiteral("Tính năng mới · Gọi nhân viên từ bàn"));
    QVERIFY(app.click(QStringLiteral("thong-bao-he-thong-an")));
    QTRY_VERIFY(!app.find<QWidget>(QStringLiteral("system-notice-banner"))->isVisible());
  }
};

CORVEL_TEST(SystemNoticeBannerTest);

#include "tst_system_notice_banner.moc"
