/*
 * Drives the leave screen and its request form in an app window, after checking the plain
 * functions that write day counts, date ranges and picker limits. Each screen test builds its own
 * ScreenFixture, opens /me/leave, clicks widgets by key and waits with the QTRY macros, since
 * replies, dialogs and reloads arrive through the event loop. Special replies are queued before
 * the request that is to take them. Where a test must look between a request and its reply, it
 * holds the reply back and sends it once the look is done.
 */
#include "app/features/leave/leave_format.h"
#include "app/features/leave/leave_request_dialog.h"
#include "app/features/leave/leave_screen.h"
#include "app/ui/app_text_field.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/states/centered_loader.h"
#include "devservice/routes.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace leave_screen_test {

// A widget that does not exist counts as not shown, so this serves both to wait for something not
// yet built and to check that something is absent or hidden.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// A missing label gives the same empty string as a label without text, so a wait on this can start
// before the label is built.
QString labelText(ScreenFixture& app, const char* key) {
  auto* label = app.find<QLabel>(QString::fromLatin1(key));
  return label ? label->text() : QString();
}

// The top dialog of that class once it has finished opening.
template <typename T>
T* dialogOnTop(ScreenFixture& app) {
  // Only the top route is looked at: a T lying under a dialog of another class gives null. Null
  // also comes back while the route opens or shows its snapshot, so a QTRY wait on this ends only
  // when the surface itself is up.
  ModalRoute* route = OverlayHost::of(app.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<T*>(route->surface());
}

QString cardValue(ScreenFixture& app) {
  auto* card = app.find<LeaveBalanceCard>(QStringLiteral("leave-balance-card"));
  return card ? card->valueText() : QString();
}

// The search starts at the tile because the chip's name, leave-request-status, carries no request
// id and would not tell one tile's chip from another's.
QString chipOf(ScreenFixture& app, const char* tile) {
  QWidget* found = app.find(QString::fromLatin1(tile));
  auto* chip = found ? found->findChild<StatusChip*>(QStringLiteral("leave-request-status")) : nullptr;
  return chip ? chip->label() : QString();
}

int requestsTo(ScreenFixture& app, const char* method, const char* path) {
  return int(app.standIn->requestsTo(method, QString::fromLatin1(path)).size());
}

}  // namespace leave_screen_test

using namespace leave_screen_test;

// How the leave screens write days and ranges, and the picker's range.
class LeaveFormatTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Whole counts lose their decimal part, and fractions keep just the digits they need: 2.0 gives
  // "2" and 0.25 gives "0.25".
  void formatDayCount_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("half") << 1.5 << "1.5";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("zero") << 0.0 << "0";
  }
  void formatDayCount() {
    QFETCH(double, days);
    QFETCH(QString, expected);
    QCOMPARE(corvel::formatDayCount(days), expected);
  }

  // The month is written once when both days share it, and a single day is written once. The year
  // is left out even when the range crosses into a new one. If the start cannot be read, its raw
  // text is the whole result; if the end cannot be read, the start stands alone.
  void leaveDateRangeText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same month") << "2024-03-03"
                                << "2024-03-05"
                                << "03–05/03";
    QTest::newRow("across months") << "2024-03-30"
                                   << "2024-04-02"
                                   << "30/03–02/04";
    QTest::newRow("across years") << "2024-12-30"
                                  << "2025-01-02"
                                  << "30/12–02/01";
    QTest::newRow("one day") << "2024-03-03"
                             << "2024-03-03"
                             << "03/03";
    QTest::newRow("unreadable from") << "soon"
                                     << "2024-03-03"
                                     << "soon";
    QTest::newRow("unreadable to") << "2024-03-03"
                                   << ""
                                   << "03/03";
  }
  void leaveDateRangeText() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QCOMPARE(corvel::leaveDateRangeText(from, to), expected);
  }

  void pickerRange() {
    // The range reaches a year to each side of the first argument. Neither 2023 nor 2025 has a 29
    // February, and both ends move on to 1 March. QDate::addYears would give 28 February instead,
    // so it cannot simply be used here.
    const LeaveDateRange leap = leaveDatePickerRange(QDate(2024, 2, 29), std::nullopt, QDate(2024, 2, 29));
    QCOMPARE(leap.first, QDate(2023, 3, 1));
    QCOMPARE(leap.last, QDate(2025, 3, 1));
    QCOMPARE(leap.initial, QDate(2024, 2, 29));
    // The second argument is a lower bound. It lifts first to 10 June, and the wanted day, 3 May,
    // lies before that and is moved up to it.
    const LeaveDateRange from = leaveDatePickerRange(QDate(2024, 5, 1), QDate(2024, 6, 10), QDate(2024, 5, 3));
    QCOMPARE(from.first, QDate(2024, 6, 10));
    QCOMPARE(from.initial, QDate(2024, 6, 10));
    // Here the lower bound, 1 January 2026, lies beyond the year that would end on 1 May 2025. The
    // end is raised to meet it so that the range does not turn round, and the wanted day, 1 May
    // 2026, is pulled back to that end.
    const LeaveDateRange late = leaveDatePickerRange(QDate(2024, 5, 1), QDate(2026, 1, 1), QDate(2026, 5, 1));
    QCOMPARE(late.last, QDate(2026, 1, 1));
    QCOMPARE(late.initial, QDate(2026, 1, 1));
  }
};

// The leave screen and its request form on the stand-in.
class LeaveScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first test function, so the test CA is trusted before any
  // fixture connects.
  void initTestCase() { test::trustTestCa(); }

  // A limited balance is preferred to an unlimited one, even one that comes earlier in the list.
  // "Unlimited" appears when there is no limited balance, and an empty list gives the general
  // label with a dash.
  void balanceCard_data() {
    QTest::addColumn<json>("balances");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::newRow("unlimited first, limited second")
        << json::array(
               {{{"type_name", "A"}, {"unlimited", true}}, {{"type_name", "B"}, {"entitled", 12}, {"remaining", 8}}})
        << "B remaining"
        << "8 / 12 days";
    QTest::newRow("a fraction") << json::array({{{"type_name", "B"}, {"entitled", 12}, {"remaining", 2.5}}})
                                << "B remaining"
                                << "2.5 / 12 days";
    QTest::newRow("only unlimited") << json::array({{{"type_name", "A"}, {"unlimited", true}}}) << "A remaining"
                                    << "Unlimited";
    QTest::newRow("none") << json::array() << "Balance"
                          << "—";
  }
  void balanceCard() {
    QFETCH(json, balances);
    QFETCH(QString, label);
    QFETCH(QString, value);
    // The expected texts are English, so the locale is set. With the default options the screen
    // writes Vietnamese, as the chip text in cancelPending shows.
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies("GET", QStringLiteral("/me/leave-balances"), {Reply::json(balances)});
    app.go(QStringLiteral("/me/leave"));
    // Only the value is waited for. The label is compared straight after, so the two have to
    // change together.
    QTRY_COMPARE(cardValue(app), value);
    QCOMPARE(labelText(app, "leave-balance-label"), label);
  }

  void overviewCounts() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies("GET", QStringLiteral("/me/leave-balances"), {Reply::json(json::array())});
    // Request 2 has no status and counts as pending beside request 1, which makes 2. The
    // lower-case "pending" and the unknown "ON_HOLD" fall into none of the three rows, so the
    // counts add up to 3 for five requests. Rejected keeps its row at 0.
    app.standIn->queueReplies(
        "GET", QStringLiteral("/me/leave-requests"),
        {Reply::json(json::array({{{"id", "1"}, {"status", "PENDING"}},
                                  {{"id", "2"}},
                                  {{"id", "3"}, {"status", "pending"}},
                                  {{"id", "4"}, {"status", "ON_HOLD"}},
                                  {{"id", "5"}, {"status", "APPROVED"}, {"decision_note", "ok"}}}))});
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(app.find<LeaveOverview>(QStringLiteral("leave-overview")));
    const auto rows = app.find<LeaveOverview>(QStringLiteral("leave-overview"))->rows();
    using Row = QPair<QString, QString>;
    QCOMPARE(rows, (QList<Row>{{"Pending", "2 requests"}, {"Approved", "1 requests"}, {"Rejected", "0 requests"}}));
    // Being tappable follows the same exact test for pending: request 1 can be tapped, while 3 and
    // 4 cannot, although 3 differs only in case.
    QVERIFY(app.find<LeaveRequestTile>(QStringLiteral("leave-request-1"))->isTappable());
    QVERIFY(!app.find<LeaveRequestTile>(QStringLiteral("leave-request-3"))->isTappable());
    QVERIFY(!app.find<LeaveRequestTile>(QStringLiteral("leave-request-4"))->isTappable());
    QVERIFY(app.find(QStringLiteral("leave-request-5"))->findChild<QLabel*>(QStringLiteral("leave-request-note")));

    // In a narrow window the overview is hidden but not destroyed, so find must still return it.
    // isVisibleTo asks about hiding between the widget and the window and does not depend on the
    // window itself being on screen.
    app.resize(QSize(390, 800));
    QTRY_VERIFY(!app.find(QStringLiteral("leave-overview"))->isVisibleTo(app.window.get()));
  }

  // Each action waits while it runs: two quick taps on "Request leave" open one form, and a
  // request being withdrawn takes no second tap.
  void oneTapOneAction() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.standIn->queueReplies("GET", QStringLiteral("/me/leave-requests"),
                              {Reply::json(json::array({{{"id", "1"}, {"status", "PENDING"}}}))});
    // Holding the types keeps the first tap's work unfinished while the second tap comes; with a
    // quick answer the form could already be open by then.
    test::HeldRoute types(app.standIn.service(), "GET", QStringLiteral("/me/leave-types"));
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QVERIFY(types.waitForRequest());
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    // The count proves something only after the second tap has had time to act.
    app.settle();
    QCOMPARE(types.held(), 1);
    types.release(Reply::json(app.standIn->state().data()["leave_types"]));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    app.settle();
    // All forms in the window are counted, since dialogOnTop would see just the upper one of two.
    QCOMPARE(app.window->findChildren<LeaveRequestDialog*>().size(), 1);
    OverlayHost::of(app.window.get())->topRoute()->dismiss();
    QTRY_VERIFY(!app.window->findChild<LeaveRequestDialog*>());

    // The hold is set on the route pattern with :id, while the count at the end asks for the
    // actual path of request 1.
    test::HeldRoute cancel(app.standIn.service(), "POST", QStringLiteral("/me/leave-requests/:id/cancel"));
    QTRY_VERIFY(isShown(app, QStringLiteral("leave-request-1")));
    QVERIFY(app.click(QStringLiteral("leave-request-1")));
    QTRY_VERIFY(isShown(app, QStringLiteral("leave-cancel-confirm")));
    QVERIFY(app.click(QStringLiteral("leave-cancel-confirm")));
    QVERIFY(cancel.waitForRequest());
    // The cancel is still unanswered here, so this sees the tile in its waiting state. After the
    // release it would be too late to check.
    QVERIFY(!app.find(QStringLiteral("leave-request-1"))->isEnabled());
    cancel.release();
    QTRY_COMPARE(app.standIn->requestsTo("POST", QStringLiteral("/me/leave-requests/1/cancel")).size(), 1);
  }

  void noTypesShowsTheMessage() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    // A null body reads as no types, and the tap then ends in a message instead of a form with
    // nothing to choose from.
    app.standIn->queueReplies("GET", QStringLiteral("/me/leave-types"), {Reply::json(json())});
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QTRY_COMPARE(labelText(app, "result-dialog-message"), QStringLiteral("The shop has not set up any leave types."));
  }

  void fromAfterToMovesTo() {
    ScreenFixture app;
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    LeaveRequestDialog* dialog = dialogOnTop<LeaveRequestDialog>(app);
    // With D as the form's first end day, picking D+3 as the start passes the end and drags it to
    // D+3. The end is then set to D+4 and the start to D+2; that start is not past the end, so the
    // end stays at D+4.
    const QDateTime later = dialog->draft().to.addDays(3);
    dialog->pickFrom(later);
    QCOMPARE(dialog->draft().to, later);
    dialog->pickTo(later.addDays(1));
    dialog->pickFrom(later.addDays(-1));
    QCOMPARE(dialog->draft().to, later.addDays(1));
  }

  // A retry after a lost reply carries the same key; leaving after a failure still reloads both lists.
  void submitRetriesWithOneKey() {
    ScreenFixture app;
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    QPlainTextEdit* reason = app.find<AppTextField>(QStringLiteral("leave-reason"))->textEdit();
    QVERIFY(reason);
    // Spaces alone must be trimmed away: the body is checked further down for a reason of "".
    reason->insertPlainText(QStringLiteral("   "));
    app.standIn->queueReplies("POST", QStringLiteral("/me/leave-requests"), {Reply::drop(), Reply::drop()});
    QVERIFY(app.click(QStringLiteral("leave-request-submit")));
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog")));
    QTRY_VERIFY(isShown(app, QStringLiteral("result-dialog-close")));
    QVERIFY(app.click(QStringLiteral("result-dialog-close")));
    // The result dialog must be gone and the form back on top before submit is pressed again.
    QTRY_VERIFY(!app.find(QStringLiteral("result-dialog")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    QVERIFY(app.click(QStringLiteral("leave-request-submit")));
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog")));
    const auto posts = app.standIn->requestsTo("POST", QStringLiteral("/me/leave-requests"));
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.at(0).json().at("client_request_id"), posts.at(1).json().at("client_request_id"));
    QCOMPARE(posts.at(0).json().at("reason"), json(""));

    // Opening the screen has already fetched both lists, so only a rise over these counts shows a
    // reload. They are taken before the form is left, or the reload could slip into them.
    const int requestsBefore = requestsTo(app, "GET", "/me/leave-requests");
    const int balancesBefore = requestsTo(app, "GET", "/me/leave-balances");
    QTRY_VERIFY(isShown(app, QStringLiteral("result-dialog-close")));
    QVERIFY(app.click(QStringLiteral("result-dialog-close")));
    QTRY_VERIFY(!app.find(QStringLiteral("result-dialog")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    QVERIFY(app.click(QStringLiteral("leave-request-cancel")));
    QTRY_VERIFY(requestsTo(app, "GET", "/me/leave-requests") > requestsBefore);
    QTRY_VERIFY(requestsTo(app, "GET", "/me/leave-balances") > balancesBefore);
  }

  // The form may open before the balances have come: the line fills when they do.
  void theBalanceLineFillsWhenTheBalancesComeLate() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    std::optional<devservice::Responder> held;
    // The handler only stores the responder. The request stays open until the test calls send on
    // it.
    app.standIn->routeAsync("GET", QStringLiteral("/me/leave-balances"),
                            [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    // The form can open before the balance request has come in, and held may not be dereferenced
    // while it is empty.
    QTRY_VERIFY(held.has_value());
    QVERIFY(!isShown(app, QStringLiteral("leave-balance-line")));
    // The type_id has to match the type the form starts with, which submitSucceeds shows to be
    // leave-type-annual. The line is built from remaining and entitled, giving 8.5/12; used does
    // not appear in it.
    held->send(Reply::json(json::array({{{"type_id", "leave-type-annual"},
                                         {"type_name", "Phép năm"},
                                         {"entitled", 12},
                                         {"used", 3.5},
                                         {"remaining", 8.5},
                                         {"unlimited", false}}})));
    QTRY_COMPARE(labelText(app, "leave-balance-line"), QStringLiteral("Leave balance: 8.5/12 days left"));
    QVERIFY(isShown(app, QStringLiteral("leave-balance-line")));
  }

  // Submits the form untouched, so its starting values alone must be enough for a request, with
  // the annual type already chosen.
  void submitSucceeds() {
    ScreenFixture app(ScreenOptions{.locale = QLocale(QLocale::English)});
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("request-leave-button")));
    QVERIFY(app.click(QStringLiteral("request-leave-button")));
    QTRY_VERIFY(dialogOnTop<LeaveRequestDialog>(app));
    // The line is there at once and fills when the balances arrive.
    QTRY_COMPARE(labelText(app, "leave-balance-line"), QStringLiteral("Leave balance: 8.5/12 days left"));
    QVERIFY(app.click(QStringLiteral("leave-request-submit")));
    QTRY_COMPARE(labelText(app, "result-dialog-message"), QStringLiteral("Leave request submitted"));
    // The success message has been waited for, so the request is on record and at(0) has an entry
    // to return.
    const json body = app.standIn->requestsTo("POST", QStringLiteral("/me/leave-requests")).at(0).json();
    QCOMPARE(body.at("type_id"), json("leave-type-annual"));
    QCOMPARE(body.at("half_day"), json(false));
  }

  void cancelPending() {
    ScreenFixture app;
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(app.find(QStringLiteral("leave-request-leave-demo-1")));
    app.settle();
    QVERIFY(app.click(QStringLiteral("leave-request-leave-demo-1")));
    QTRY_VERIFY(isShown(app, QStringLiteral("leave-cancel-confirm")));
    QVERIFY(app.click(QStringLiteral("leave-cancel-confirm")));
    QTRY_COMPARE(app.standIn->requestsTo("POST", QStringLiteral("/me/leave-requests/leave-demo-1/cancel")).size(), 1);
    // The chip gets a wait of its own, because a recorded request does not yet mean that the app
    // has its answer.
    QTRY_COMPARE(chipOf(app, "leave-request-leave-demo-1"), QStringLiteral("Đã huỷ"));
  }

  // A write that went through reloads the requests with the list kept on screen: the tiles stay,
  // without the loader, until the new list lands.
  void aWriteKeepsTheRequestsShownWhileTheyReload_data() {
    // Each row lists the keys to click in order: the first opens a dialog and the second confirms
    // the write there.
    QTest::addColumn<QStringList>("presses");
    QTest::newRow("cancel") << QStringList{QStringLiteral("leave-request-leave-demo-1"),
                                           QStringLiteral("leave-cancel-confirm")};
    QTest::newRow("request") << QStringList{QStringLiteral("request-leave-button"),
                                            QStringLiteral("leave-request-submit")};
  }
  void aWriteKeepsTheRequestsShownWhileTheyReload() {
    QFETCH(QStringList, presses);
    ScreenFixture app;
    app.go(QStringLiteral("/me/leave"));
    QTRY_VERIFY(isShown(app, QStringLiteral("leave-request-leave-demo-1")));
    app.settle();
    // The hold starts only after the first list is on screen. Set earlier, it would catch that
    // first load and the tile waited for above would not appear.
    test::HeldRoute reload(app.standIn.service(), "GET", QStringLiteral("/me/leave-requests"));
    for (const QString& key : presses) {
      // Each key is waited for in turn, since the second belongs to a dialog that the first click
      // opens.
      QTRY_VERIFY(isShown(app, key));
      QVERIFY(app.click(key));
    }
    // Once the reload is known to be waiting, the checks below see the screen between the write
    // and the new list.
    QVERIFY(reload.waitForRequest());
    app.settle();
    QVERIFY(isShown(app, QStringLiteral("leave-request-leave-demo-1")));
    for (const CenteredLoader* loader : app.topPage()->findChildren<CenteredLoader*>()) QVERIFY(!loader->isVisible());
    // The answer is an empty list on purpose: it differs from what is shown, so leave-empty
    // appearing proves that the new list replaced the kept one.
    reload.release(Reply::json(json::array()));
    QTRY_VERIFY(isShown(app, QStringLiteral("leave-empty")));
  }
};

CORVEL_TEST(LeaveFormatTest);
CORVEL_TEST(LeaveScreenTest);

#include "tst_leave_screen.moc"
