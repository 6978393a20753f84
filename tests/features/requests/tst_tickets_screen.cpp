// The requests page, its dialogs and the writes of both pages when the page goes mid-request, on
// the stand-in.

#include "app/features/requests/new_ticket_dialog.h"
#include "app/features/requests/task_card.h"
#include "app/features/requests/task_report_dialog.h"
#include "app/features/requests/ticket_list.h"
#include "app/features/requests/ticket_overview.h"
#include "app/features/requests/ticket_tile.h"
#include "app/features/requests/tickets_provider.h"
#include "app/ui/app_text_field.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/pill_button.h"
#include "devservice/routes.h"
#include "tests/features/requests/requests_test_support.h"
#include "tests/support/json_metatype.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace tickets_screen_test {

using namespace requests_test;

QString requestIdOf(const devservice::Request& request) {
  return QString::fromStdString(request.json().value("client_request_id", ""));
}

// Waits for a demo ticket and not just for the page, so that the list has loaded before the caller
// clicks in it.
void openTickets(ScreenFixture& app) {
  app.go(QStringLiteral("/me/tickets"));
  QTRY_VERIFY(isShown(app, QStringLiteral("yeucau:ticket-demo-1")));
  app.settle();
}

// Returns a bool so that the caller's QVERIFY ends the test itself; a failing QVERIFY in here
// would by default only leave the helper.
[[nodiscard]] bool openNewTicket(ScreenFixture& app) {
  if (!app.click(QStringLiteral("ticket-new"))) return false;
  return QTest::qWaitFor([&app] { return dialogOnTop<NewTicketDialog>(app) != nullptr; });
}

// Sends once, waits for the reply to end in the failure dialog and closes it.
[[nodiscard]] bool sendAndCloseFailure(ScreenFixture& app) {
  if (!app.click(QStringLiteral("new-ticket-send"))) return false;
  if (!pressWhenShown(app, QStringLiteral("result-dialog-close"))) return false;
  // The new-request dialog must be on top again: a failed send leaves it open under the failure
  // dialog, ready for another try.
  return QTest::qWaitFor([&app] { return dialogOnTop<NewTicketDialog>(app) != nullptr; });
}

}  // namespace tickets_screen_test

using namespace tickets_screen_test;

// How the writes of the two pages start, for the page-gone table.
enum class PageWrite { claimTask, finishTask, reportCantDo, createTicket, cancelTicket };
// Lets the enum be a table column in pageGoneMidRequest_data; without it addColumn does not
// compile on Qt 5.
Q_DECLARE_METATYPE(PageWrite)

class TicketsScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the other tests, so the test CA is trusted before the first
  // fixture connects.
  void initTestCase() { test::trustTestCa(); }

  void listAndOverview() {
    ScreenFixture app(englishScreen());
    openTickets(app);
    auto* tile = app.find<TicketTile>(QStringLiteral("yeucau:ticket-demo-2"));
    QVERIFY(tile);
    QCOMPARE(tile->statusText(), QStringLiteral("Approved"));
    // Only the start is compared; the part after "sent " is left open.
    QVERIFY(tile->subtitleText().startsWith(QStringLiteral("Broken equipment · sent ")));
    auto* overview = app.find<TicketOverview>(QStringLiteral("ticket-overview"));
    QTRY_VERIFY(overview->isVisible());
    using Row = QPair<QString, QString>;
    // The three statuses add up to 3 of the 4 tickets: one with any other status, such as
    // cancelled, counts in the total but gets no row.
    QCOMPARE(overview->rows(), (QList<Row>{{"Total", "4"}, {"Pending", "1"}, {"Approved", "1"}, {"Rejected", "1"}}));
  }

  // Hundreds of requests: the tiles in view are built; the last, made when it comes into view,
  // shows its request, and cancelling it comes back on that tile with the list kept.
  void aLongListBuildsTheTilesInView() {
    ScreenFixture app(englishScreen());
    json tickets = json::array();
    for (int i = 0; i < 300; ++i) {
      tickets.push_back({{"id", "r-" + std::to_string(i)},
                         {"staff_id", "staff-demo"},
                         {"category", "SUPPLY"},
                         {"title", "Yêu cầu " + std::to_string(i)},
                         {"status", "PENDING"},
                         {"created_at", "2026-03-01T08:15:00Z"}});
    }
    app.standIn->state().data()["tickets"] = tickets;
    app.go(QStringLiteral("/me/tickets"));
    QTRY_VERIFY(isShown(app, QStringLiteral("yeucau:r-0")));
    auto* list = app.find<KeyedList>(QStringLiteral("ticket-tiles"));
    QCOMPARE(list->count(), qsizetype(300));
    // All 300 rows count, but only those near the view may have widgets. 100 is a loose bound that
    // doesn't depend on the exact window height.
    QVERIFY2(test::builtRows(*list) < 100, qPrintable(QString::number(test::builtRows(*list))));
    // A QPointer, because the list may delete tiles: it turns null if this one goes, and the later
    // checks then fail without touching freed memory.
    const QPointer<TicketTile> last =
        qobject_cast<TicketTile*>(test::scrollToRow(*list, QStringLiteral("yeucau:r-299")));
    QVERIFY(last);
    QCOMPARE(last->ticket().title, QStringLiteral("Yêu cầu 299"));
    QCOMPARE(last->statusText(), QStringLiteral("Pending"));
    // Checked again after the scroll to the end, so tiles passed on the way must not pile up.
    QVERIFY(test::builtRows(*list) < 100);

    QVERIFY(app.click(QStringLiteral("yeucau:r-299")));
    QVERIFY(pressWhenShown(app, QStringLiteral("ticket-detail-cancel")));
    QVERIFY(pressWhenShown(app, QStringLiteral("ticket-cancel-confirm")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The action was completed successfully."));
    QCOMPARE(requestsTo(app, "POST", QStringLiteral("/me/tickets/r-299/cancel")), 1);
    // Waits for the reloaded status on the tile held since before the cancel. If that tile was
    // deleted, the comparison sees an empty text and fails.
    QTRY_COMPARE(last ? last->statusText() : QString(), QStringLiteral("Cancelled"));
    // The list must still hold the same widget for this key: the reload updates the tile in place
    // and does not rebuild it.
    QCOMPARE(list->childFor(QStringLiteral("yeucau:r-299")), last.data());
    // The tile is still shown, so the reload has not sent the list back to its top.
    QVERIFY(last->isVisibleTo(app.window.get()));
  }

  void overviewFrom560_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    // The two rows sit on either side of the limit, so a change from "at least 560" to "more than
    // 560" would fail the second.
    QTest::newRow("559") << 559 << false;
    QTest::newRow("560") << 560 << true;
  }
  void overviewFrom560() {
    QFETCH(int, width);
    QFETCH(bool, shown);
    ScreenFixture app(englishScreen());
    // The list is built directly, without the page, so that its width can be set to the pixel. The
    // window is its parent and deletes it if a check below ends the test early.
    auto* list = new TicketList({}, app.window.get());
    list->showTickets({});
    list->resize(width, 400);
    list->show();
    app.settle();
    // isVisibleTo asks whether the overview would show if the list did, so the answer comes from
    // the width rule and not from the window's state.
    QCOMPARE(list->overview()->isVisibleTo(list), shown);
    QVERIFY(app.find(QStringLiteral("tickets-empty"))->isVisibleTo(list));
    using Row = QPair<QString, QString>;
    // The counts are filled in even at 559, where the overview is hidden.
    QCOMPARE(list->overview()->rows(), (QList<Row>{{"Total", "0"}, {"Pending", "0"}, {"Approved", "0"}, {"Rejected", "0"}}));
    delete list;
  }

  void emptyAndErrorStates() {
    ScreenFixture app(englishScreen());
    // An object where a list is expected fails in the reader, so the error state appears although
    // the request itself succeeded.
    app.standIn->queueReplies("GET", QStringLiteral("/me/tickets"), {Reply::json(json::object())});
    app.go(QStringLiteral("/me/tickets"));
    QTRY_VERIFY(isShown(app, QStringLiteral("tickets-error")));
    // Queued only now, for the request that the retry makes. A null is read as no tickets, so the
    // page moves from the error to the empty state.
    app.standIn->queueReplies("GET", QStringLiteral("/me/tickets"), {Reply::json(nullptr)});
    QVERIFY(app.click(QStringLiteral("tickets-retry")));
    QTRY_VERIFY(isShown(app, QStringLiteral("tickets-empty")));
    QCOMPARE(app.find<QLabel>(QStringLiteral("tickets-empty-text"))->text(),
             QStringLiteral("You have not sent any requests yet. Tap \"Send request\" to raise something for the "
                            "owner or a manager to handle."));
  }

  // Cancel is offered only for exactly "PENDING" with an id; the decision box by the decision.
  void detailDialog_data() {
    QTest::addColumn<json>("ticket");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("decision");
    // A ticket without a status is taken as pending, which is why cancel is offered.
    QTest::newRow("pending, no category or status") << json{{"id", "a"}, {"title", "A"}} << true << false;
    // The cancel request needs the id in its path, so without one there is nothing to offer.
    QTest::newRow("pending, no id") << json{{"title", "A"}} << false << false;
    // The comparison is exact, so other spellings of the status get no cancel.
    QTest::newRow("lower-case pending") << json{{"id", "a"}, {"title", "A"}, {"status", "pending"}} << false << false;
    QTest::newRow("rejected with a note") << json{{"id", "a"}, {"title", "A"}, {"status", "REJECTED"},
                                                  {"decision_note", "no"}}
                                          << false << true;
    QTest::newRow("approved with nothing") << json{{"id", "a"}, {"title", "A"}, {"status", "APPROVED"}} << false
                                           << false;
    QTest::newRow("cancelled") << json{{"id", "a"}, {"title", "A"}, {"status", "CANCELLED"}, {"decision_note", "x"}}
                               << false << false;
  }
  void detailDialog() {
    QFETCH(json, ticket);
    QFETCH(bool, cancel);
    QFETCH(bool, decision);
    ScreenFixture app(englishScreen());
    app.standIn->queueReplies("GET", QStringLiteral("/me/tickets"), {Reply::json(json::array({ticket}))});
    app.go(QStringLiteral("/me/tickets"));
    // A tile's key is "yeucau:" followed by the ticket's id, so a ticket without an id leaves the
    // prefix alone.
    const QString key = ticket.contains("id") ? QStringLiteral("yeucau:a") : QStringLiteral("yeucau:");
    QTRY_VERIFY(isShown(app, key));
    app.settle();
    QVERIFY(app.click(key));
    QTRY_VERIFY(isShown(app, QStringLiteral("ticket-detail-close")));
    // These lookups don't wait: the close button seen above shows that the dialog is built, so a
    // null means the part was left out.
    QCOMPARE(app.find(QStringLiteral("ticket-detail-cancel")) != nullptr, cancel);
    QCOMPARE(app.find(QStringLiteral("ticket-decision")) != nullptr, decision);
    // The only row with a decision has a note but no decider's name, so the heading must be there
    // and the decider line must not.
    if (decision) {
      QCOMPARE(app.find<QLabel>(QStringLiteral("ticket-decision-heading"))->text(), QStringLiteral("Manager's reply"));
      QVERIFY(!app.find(QStringLiteral("ticket-decider-line")));
    }
  }

  // The cancel takes three steps: the tile opens the details, the details ask for confirmation,
  // and only the confirmation sends the request, exactly once.
  void cancelPending() {
    ScreenFixture app(englishScreen());
    openTickets(app);
    QVERIFY(app.click(QStringLiteral("yeucau:ticket-demo-1")));
    QVERIFY(pressWhenShown(app, QStringLiteral("ticket-detail-cancel")));
    QVERIFY(pressWhenShown(app, QStringLiteral("ticket-cancel-confirm")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The action was completed successfully."));
    QCOMPARE(requestsTo(app, "POST", QStringLiteral("/me/tickets/ticket-demo-1/cancel")), 1);
    // The tile is looked up again on each try, so the check also holds if the reload replaces it.
    QTRY_COMPARE(app.find<TicketTile>(QStringLiteral("yeucau:ticket-demo-1"))->statusText(),
                 QStringLiteral("Cancelled"));
  }

  void titleOfSpacesSendsNothing() {
    ScreenFixture app(englishScreen());
    openTickets(app);
    QVERIFY(openNewTicket(app));
    QVERIFY(app.type(QStringLiteral("ticket-title-field"), QStringLiteral("   ")));
    QVERIFY(app.click(QStringLiteral("new-ticket-send")));
    // Checked right after the click, without waiting: the title is validated before anything is
    // sent, and spaces alone count as empty.
    QCOMPARE(app.find<AppTextField>(QStringLiteral("ticket-title-field"))->errorShown(),
             std::optional<QString>(QStringLiteral("Please enter a title for the request.")));
    QCOMPARE(requestsTo(app, "POST", QStringLiteral("/me/tickets")), 0);
  }

  void sendSucceeds() {
    ScreenFixture app(englishScreen());
    openTickets(app);
    QVERIFY(openNewTicket(app));
    // SUPPLY is chosen when the dialog opens, so the test can send without picking a category.
    QCOMPARE(dialogOnTop<NewTicketDialog>(app)->category(), QStringLiteral("SUPPLY"));
    QVERIFY(app.type(QStringLiteral("ticket-title-field"), QStringLiteral("  Out of ice  ")));
    QVERIFY(app.click(QStringLiteral("new-ticket-send")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The action was completed successfully."));
    const auto posts = app.standIn->requestsTo("POST", QStringLiteral("/me/tickets"));
    QCOMPARE(posts.size(), 1);
    // The spaces around the title are removed before it is sent.
    QCOMPARE(posts.at(0).json().at("title"), json("Out of ice"));
    // An untouched body is sent as an empty text; the key is not left out.
    QCOMPARE(posts.at(0).json().at("body"), json(""));
    QCOMPARE(posts.at(0).json().at("category"), json("SUPPLY"));
    QVERIFY(!requestIdOf(posts.at(0)).isEmpty());
    QTRY_VERIFY(app.find(QStringLiteral("yeucau:ticket-5")));
  }

  // A lost reply keeps the key; a 409 renews it; every opening starts with a new one.
  void requestIds_data() {
    QTest::addColumn<int>("second");  // 0: dropped then again; 1: 409 then again; 2: dropped, reopened
    QTest::addColumn<bool>("same");
    QTest::newRow("lost reply, send again") << 0 << true;
    QTest::newRow("409, send again") << 1 << false;
    QTest::newRow("reopened") << 2 << false;
  }
  void requestIds() {
    QFETCH(int, second);
    QFETCH(bool, same);
    ScreenFixture app(englishScreen());
    openTickets(app);
    QVERIFY(openNewTicket(app));
    QVERIFY(app.type(QStringLiteral("ticket-title-field"), QStringLiteral("Ice")));
    app.standIn->queueReplies("POST", QStringLiteral("/me/tickets"),
                              {second == 1 ? Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                                          QStringLiteral("used"))
                                           : Reply::drop()});
    QVERIFY(sendAndCloseFailure(app));
    // The fields keep what was typed.
    QCOMPARE(app.find<AppTextField>(QStringLiteral("ticket-title-field"))->text(), QStringLiteral("Ice"));
    // Closes the dialog fully before opening it again, so that the second send comes from a new
    // dialog and not from the one that failed. The title has to be typed again there.
    if (second == 2) {
      QVERIFY(app.click(QStringLiteral("new-ticket-cancel")));
      QTRY_VERIFY(!app.find<NewTicketDialog>(QStringLiteral("new-ticket-dialog")));
      QVERIFY(openNewTicket(app));
      QVERIFY(app.type(QStringLiteral("ticket-title-field"), QStringLiteral("Ice")));
    }
    QVERIFY(app.click(QStringLiteral("new-ticket-send")));
    // Waits for the second POST to arrive before the two keys are compared by their order of
    // arrival.
    QTRY_COMPARE(requestsTo(app, "POST", QStringLiteral("/me/tickets")), 2);
    const auto posts = app.standIn->requestsTo("POST", QStringLiteral("/me/tickets"));
    QCOMPARE(requestIdOf(posts.at(0)) == requestIdOf(posts.at(1)), same);
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The action was completed successfully."));
  }

  // Every write of the two pages: the reply is held, the page goes, then the reply comes; nothing
  // freed is touched and nothing more is shown.
  void pageGoneMidRequest_data() {
    // "pattern" is the route whose reply is held, with ":id" matching any id; "reload" is the list
    // that the write must fetch again afterwards.
    QTest::addColumn<PageWrite>("write");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("reload");
    QTest::newRow("take task") << PageWrite::claimTask << QByteArray("/me/tasks/:id/claim") << "/me/tasks";
    QTest::newRow("task done") << PageWrite::finishTask << QByteArray("/me/tasks/:id/done") << "/me/tasks";
    QTest::newRow("task can't do") << PageWrite::reportCantDo << QByteArray("/me/tasks/:id/cant-do") << "/me/tasks";
    // The pattern and the reload path are the same here; the first is held for POST only, so the
    // list still loads by GET.
    QTest::newRow("send request") << PageWrite::createTicket << QByteArray("/me/tickets") << "/me/tickets";
    QTest::newRow("cancel request") << PageWrite::cancelTicket << QByteArray("/me/tickets/:id/cancel")
                                    << "/me/tickets";
  }
  void pageGoneMidRequest() {
    QFETCH(PageWrite, write);
    QFETCH(QByteArray, pattern);
    QFETCH(QString, reload);
    ScreenFixture app(englishScreen());
    std::optional<devservice::Responder> held;
    // Keeps the responder and does not answer, so the test decides when the reply comes. The route
    // must be in place before the switch below starts the write.
    app.standIn->routeAsync("POST", QString::fromLatin1(pattern),
                            [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    switch (write) {
      case PageWrite::claimTask:
        app.go(QStringLiteral("/me/tasks"));
        QTRY_VERIFY(isShown(app, QStringLiteral("viec:task-demo-1")));
        app.settle();
        QVERIFY(app.click(QStringLiteral("task-take")));
        break;
      case PageWrite::finishTask:
      case PageWrite::reportCantDo: {
        app.go(QStringLiteral("/me/tasks"));
        QTRY_VERIFY(isShown(app, QStringLiteral("task-tab-dang")));
        // The task to report on is under the second tab, so that tab has to be opened before its
        // tile can be found.
        QVERIFY(app.click(QStringLiteral("task-tab-dang")));
        QTRY_VERIFY(isShown(app, QStringLiteral("viec:task-demo-3")));
        app.settle();
        const bool done = write == PageWrite::finishTask;
        QVERIFY(app.click(done ? QStringLiteral("task-done") : QStringLiteral("task-cant-do")));
        QTRY_VERIFY(dialogOnTop<TaskReportDialog>(app));
        // Can't-do needs a reason, so one is typed before confirming; done is sent with the field
        // left empty.
        if (!done) dialogOnTop<TaskReportDialog>(app)->field()->textEdit()->insertPlainText(QStringLiteral("gone"));
        QVERIFY(app.click(QStringLiteral("task-report-confirm")));
        break;
      }
      case PageWrite::createTicket:
        openTickets(app);
        QVERIFY(openNewTicket(app));
        QVERIFY(app.type(QStringLiteral("ticket-title-field"), QStringLiteral("Ice")));
        QVERIFY(app.click(QStringLiteral("new-ticket-send")));
        break;
      case PageWrite::cancelTicket:
        openTickets(app);
        QVERIFY(app.click(QStringLiteral("yeucau:ticket-demo-1")));
        QVERIFY(pressWhenShown(app, QStringLiteral("ticket-detail-cancel")));
        QVERIFY(pressWhenShown(app, QStringLiteral("ticket-cancel-confirm")));
        break;
    }
    QTRY_VERIFY(held.has_value());
    // Counted before leaving, because the page's own loading has already made such requests; only
    // a higher number later proves a reload by the write.
    const int reloads = requestsTo(app, "GET", reload);
    const QPointer<QWidget> page(app.topPage());
    app.go(QStringLiteral("/home"));
    QTRY_COMPARE(app.topPageKey(), QStringLiteral("home-screen"));
    // Arriving at home is not enough: the old page may be deleted later through the event loop.
    // The reply is sent only once the pointer is null, so it arrives with the page really gone.
    QTRY_VERIFY(!page);
    held->send(Reply::json(json::object()));
    // The write still reloads its list (the session keeps it), and nothing more is shown.
    QTRY_VERIFY(requestsTo(app, "GET", reload) > reloads);
    // Gives a late dialog or navigation time to appear, since checks for absence would pass too
    // easily straight after the reply.
    app.settle();
    QVERIFY(!app.find(QStringLiteral("result-dialog")));
    QCOMPARE(app.location(), QStringLiteral("/home"));
  }
};

CORVEL_TEST(TicketsScreenTest);

#include "tst_tickets_screen.moc"
