// The assigned-tasks page, its actions and the home page's card of today's shift tasks, on the
// stand-in.

#include "app/features/requests/assigned_tasks_screen.h"
#include "app/features/requests/shift_tasks_card.h"
#include "app/features/requests/task_card.h"
#include "app/features/requests/task_report_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/pill_button.h"
#include "devservice/routes.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/page_gone.h"
#include "tests/features/requests/requests_test_support.h"
#include "tests/support/json_metatype.h"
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

namespace tasks_screen_test {

using namespace requests_test;

// Finds a card by its key, "viec:" and the task's id; a task without an id has the bare prefix,
// which cardsByTab relies on. Null when no such card is there, for example when its tab is not the
// open one.
TaskCard* cardOf(ScreenFixture& app, const QString& id) {
  return app.find<TaskCard>(QStringLiteral("viec:") + id);
}

// Searches inside the one card, because the action keys are the same on each card. Null can mean a
// missing card as well as a missing button, so check the card first when the absence of a button
// is the point.
PillButton* buttonOf(ScreenFixture& app, const QString& id, const char* key) {
  TaskCard* card = cardOf(app, id);
  return card ? card->findChild<PillButton*>(QString::fromLatin1(key)) : nullptr;
}

// Does not wait: a missing or hidden button gives false at once. After the click it settles the
// app, so a test that must act before that, as takeTwiceSendsOne does, sends its own click.
[[nodiscard]] bool clickIn(ScreenFixture& app, const QString& id, const char* key) {
  PillButton* button = buttonOf(app, id, key);
  if (!button || !button->isVisible()) return false;
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  app.settle();
  return true;
}

// Presses the result dialog's button (Close or Continue) once it shows.
[[nodiscard]] bool closeResultDialog(ScreenFixture& app) {
  QWidget* button = nullptr;
  // The lambda stores the button it finds in the outer variable, so after a successful wait that
  // variable holds the visible one of the two.
  const bool shown = QTest::qWaitFor([&app, &button] {
    for (const char* key : {"result-dialog-close", "result-dialog-continue"}) {
      button = app.find(QString::fromLatin1(key));
      if (button && button->isVisible()) return true;
    }
    return false;
  });
  if (!shown) return false;
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  app.settle();
  return true;
}

// firstId has to be a task on the tab that opens first, the one of tasks to take. A failed
// QTRY_VERIFY returns from this helper and, by default, not from its caller, which goes on.
void openTasks(ScreenFixture& app, const char* firstId = "task-demo-1") {
  app.go(QStringLiteral("/me/tasks"));
  QTRY_VERIFY(cardOf(app, QString::fromLatin1(firstId)));
  app.settle();
}

// The reply of /me/tasks: the list a task is in decides its tab, while its status is a separate
// field within it.
json boardOf(json waiting, json doing, json done) {
  return json{{"waiting", std::move(waiting)}, {"doing", std::move(doing)}, {"done", std::move(done)}};
}

}  // namespace tasks_screen_test

using namespace tasks_screen_test;

class AssignedTasksScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { test::trustTestCa(); }

  // The chips and the action row by tab and status; a task without an id offers nothing.
  void cardsByTab() {
    ScreenFixture app(englishScreen());
    // Has no status, yet it offers the take action, as it comes in the waiting list.
    const json urgent{{"id", "u"}, {"title", "U"}, {"priority", "GAP"}, {"overdue", true}};
    const json doing{{"id", "d"}, {"title", "D"}, {"status", "DANG_LAM"}, {"result_note", "half"}};
    const json noId{{"title", "N"}, {"status", "DANG_LAM"}};
    const json done{{"id", "x"}, {"title", "X"}, {"status", "XONG"}, {"result_note", "ok"}};
    const json cant{{"id", "k"}, {"title", "K"}, {"status", "KHONG_LAM_DUOC"}, {"result_note", "no tools"},
                    {"priority", "GAP"}};
    app.standIn->queueReplies("GET", QStringLiteral("/me/tasks"),
                              {Reply::json(boardOf(json::array({urgent}), json::array({doing, noId}),
                                                   json::array({done, cant})))});
    openTasks(app, "u");
    // The first two tabs carry the number of their tasks: one waiting, and two in progress with
    // the one that has no id. The done tab shows no number.
    QCOMPARE(app.find<PillButton>(QStringLiteral("task-tab-cho"))->text(), QStringLiteral("To take (1)"));
    QCOMPARE(app.find<PillButton>(QStringLiteral("task-tab-dang"))->text(), QStringLiteral("In progress (2)"));
    QCOMPARE(app.find<PillButton>(QStringLiteral("task-tab-xong"))->text(), QStringLiteral("Done"));
    QCOMPARE(cardOf(app, "u")->chipLabels(), (QStringList{"Urgent", "Overdue"}));
    QVERIFY(buttonOf(app, "u", "task-take"));
    QVERIFY(!buttonOf(app, "u", "task-done"));

    QVERIFY(app.click(QStringLiteral("task-tab-dang")));
    QTRY_VERIFY(cardOf(app, "d"));
    QVERIFY(buttonOf(app, "d", "task-done") && buttonOf(app, "d", "task-cant-do"));
    QVERIFY(!buttonOf(app, "d", "task-take"));
    QCOMPARE(cardOf(app, "d")->findChild<QLabel*>(QStringLiteral("task-result-note"))->text(),
             QStringLiteral("Note: half"));
    // An empty id leaves the bare key prefix. The card is checked first, so that the missing
    // action row is not just a missing card.
    TaskCard* nameless = cardOf(app, "");
    QVERIFY(nameless);
    QVERIFY(!nameless->findChild<QWidget*>(QStringLiteral("task-actions")));

    QVERIFY(app.click(QStringLiteral("task-tab-xong")));
    QTRY_VERIFY(cardOf(app, "k"));
    QCOMPARE(cardOf(app, "x")->chipLabels(), (QStringList{"Done"}));
    // A finished task keeps its urgent chip and adds the outcome. The same result_note is
    // introduced as a note or, for a task that could not be done, as a reason.
    QCOMPARE(cardOf(app, "k")->chipLabels(), (QStringList{"Urgent", "Couldn't do"}));
    QCOMPARE(cardOf(app, "k")->findChild<QLabel*>(QStringLiteral("task-result-note"))->text(),
             QStringLiteral("Reason: no tools"));
    QVERIFY(!cardOf(app, "x")->findChild<QWidget*>(QStringLiteral("task-actions")));
  }

  void emptyAndErrorStates() {
    ScreenFixture app(englishScreen());
    // A bare list is not a board and leads to the error state. The empty object queued below is a
    // board without tasks and leads to the empty state.
    app.standIn->queueReplies("GET", QStringLiteral("/me/tasks"), {Reply::json(json::array())});
    app.go(QStringLiteral("/me/tasks"));
    QTRY_VERIFY(app.find(QStringLiteral("tasks-error")));
    // Queued after the error has appeared, so the first reply is already used up, and before the
    // retry that fetches this one.
    app.standIn->queueReplies("GET", QStringLiteral("/me/tasks"), {Reply::json(json::object())});
    QTRY_VERIFY(app.find(QStringLiteral("error-retry-action")) &&
                app.find(QStringLiteral("error-retry-action"))->isVisible());
    QVERIFY(app.click(QStringLiteral("error-retry-action")));
    // The label is looked up on each poll, and an empty text stands in until it exists.
    QTRY_COMPARE(app.find<QLabel>(QStringLiteral("tasks-empty")) ? app.find<QLabel>(QStringLiteral("tasks-empty"))->text()
                                                                 : QString(),
                 QStringLiteral("No tasks waiting."));
  }

  // Two quick presses send one request; the card stays busy until the result dialog closes.
  void takeTwiceSendsOne() {
    ScreenFixture app(englishScreen());
    // Keeps the responder of the claim, so the request stays unanswered until the test sends the
    // reply itself.
    std::optional<devservice::Responder> held;
    app.standIn->routeAsync("POST", QStringLiteral("/me/tasks/:id/claim"),
                            [&held](const devservice::Request&, devservice::Responder responder) { held = responder; });
    openTasks(app);
    QVERIFY(clickIn(app, "task-demo-1", "task-take"));
    QTRY_VERIFY(!buttonOf(app, "task-demo-1", "task-take")->isEnabled());
    // Clicks the disabled button directly, as the second press of a user would; it must not start
    // another claim.
    QTest::mouseClick(buttonOf(app, "task-demo-1", "task-take"), Qt::LeftButton);
    QTRY_VERIFY(held.has_value());
    // Gives a second request, if one was sent, time to arrive before the count is taken.
    app.settle();
    QCOMPARE(requestsTo(app, "POST", QStringLiteral("/me/tasks/task-demo-1/claim")), 1);
    // A 2xx of any body is a success.
    held->send(Reply::json(json("ok")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("Task taken."));
    // The reply has come, but the id stays in the busy set while the dialog is open; closing it is
    // what clears the set.
    QVERIFY(qobject_cast<AssignedTasksScreen*>(app.topPage())->busyTaskIds().contains(QStringLiteral("task-demo-1")));
    QVERIFY(closeResultDialog(app));
    QTRY_VERIFY(qobject_cast<AssignedTasksScreen*>(app.topPage())->busyTaskIds().isEmpty());
  }

  void claimedByLanReloads() {
    ScreenFixture app(englishScreen());
    openTasks(app);
    // Opening the page has already fetched the board, so a reload is seen as growth over this
    // count and not as a fixed number.
    const int loads = requestsTo(app, "GET", QStringLiteral("/me/tasks"));
    // A claim that someone else won: status 409, with the code and the name that the message below
    // is made from.
    app.standIn->queueReplies(
        "POST", QStringLiteral("/me/tasks/task-demo-1/claim"),
        {Reply::json({{"error", {{"code", "TASK_ALREADY_CLAIMED"}, {"claimed_by_name", "Lan"}}}}, 409)});
    QVERIFY(clickIn(app, "task-demo-1", "task-take"));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("Lan already took this task."));
    QTRY_VERIFY(requestsTo(app, "GET", QStringLiteral("/me/tasks")) > loads);
    // The lists stay on screen while the board reloads.
    QVERIFY(cardOf(app, "task-demo-2"));
  }

  // A failed reply after the server may have applied the write still reloads and is told.
  void droppedReplyIsTold() {
    ScreenFixture app(englishScreen());
    openTasks(app);
    const int loads = requestsTo(app, "GET", QStringLiteral("/me/tasks"));
    app.standIn->dropAfterProcessing("POST", QStringLiteral("/me/tasks/task-demo-1/claim"));
    QVERIFY(clickIn(app, "task-demo-1", "task-take"));
    QTRY_VERIFY(app.find(QStringLiteral("result-dialog")));
    QTRY_VERIFY(!shownMessage(app).isEmpty());
    // The wording is left open; what counts is that some message shows and that it does not claim
    // success.
    QVERIFY(shownMessage(app) != QStringLiteral("Task taken."));
    QTRY_VERIFY(requestsTo(app, "GET", QStringLiteral("/me/tasks")) > loads);
    QVERIFY(closeResultDialog(app));
    // The server took it: after the reload it is in progress.
    QTRY_VERIFY(!cardOf(app, "task-demo-1"));
  }

  void cantDoNeedsAReason() {
    ScreenFixture app(englishScreen());
    openTasks(app);
    QVERIFY(app.click(QStringLiteral("task-tab-dang")));
    QTRY_VERIFY(cardOf(app, "task-demo-3"));
    QVERIFY(clickIn(app, "task-demo-3", "task-cant-do"));
    QTRY_VERIFY(dialogOnTop<TaskReportDialog>(app));
    TaskReportDialog* dialog = dialogOnTop<TaskReportDialog>(app);
    // Spaces alone count as no reason: the field shows its error, the same dialog stays open and
    // no request is sent.
    dialog->field()->textEdit()->insertPlainText(QStringLiteral("   "));
    QVERIFY(app.click(QStringLiteral("task-report-confirm")));
    QCOMPARE(dialog->field()->errorShown(), std::optional<QString>(QStringLiteral("Please enter a reason.")));
    QVERIFY(dialogOnTop<TaskReportDialog>(app) == dialog);
    QCOMPARE(requestsTo(app, "POST", QStringLiteral("/me/tasks/task-demo-3/cant-do")), 0);
    // Added after the three spaces already in the field, so the text has spaces at both ends; the
    // body below shows that they are trimmed before sending.
    dialog->field()->textEdit()->insertPlainText(QStringLiteral("no gloves "));
    QVERIFY(app.click(QStringLiteral("task-report-confirm")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The assigner has been told."));
    const auto posts = app.standIn->requestsTo("POST", QStringLiteral("/me/tasks/task-demo-3/cant-do"));
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.at(0).json(), json({{"reason", "no gloves"}}));
  }

  void doneWithoutANoteSendsEmpty() {
    ScreenFixture app(englishScreen());
    openTasks(app);
    QVERIFY(app.click(QStringLiteral("task-tab-dang")));
    QTRY_VERIFY(cardOf(app, "task-demo-3"));
    QVERIFY(clickIn(app, "task-demo-3", "task-done"));
    QTRY_VERIFY(dialogOnTop<TaskReportDialog>(app));
    QVERIFY(app.click(QStringLiteral("task-report-confirm")));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("The assigner has been told."));
    const auto posts = app.standIn->requestsTo("POST", QStringLiteral("/me/tasks/task-demo-3/done"));
    QCOMPARE(posts.size(), 1);
    // The note is optional, in contrast to the reason for a task that can't be done, but its key
    // is still sent with an empty text.
    QCOMPARE(posts.at(0).json(), json({{"note", ""}}));
  }

  void twoColumnsFrom900() {
    ScreenFixture app(englishScreen());
    openTasks(app);
    auto* list = app.find<KeyedList>(QStringLiteral("tasks-list"));
    QVERIFY(list);
    QTRY_COMPARE(list->columns(), 2);
    // 800 is below the width of 900 at which the second column starts, so the list goes back to
    // one.
    app.resize(QSize(800, 800));
    QTRY_COMPARE(list->columns(), 1);
  }

  // Hundreds of tasks to take: the cards in view are built; the last, made when it comes into view,
  // shows its task, and taking it keeps the list on screen while the board reloads.
  void aLongBoardBuildsTheCardsInView() {
    ScreenFixture app(englishScreen());
    json tasks = json::array();
    for (int i = 0; i < 300; ++i) {
      tasks.push_back({{"id", "t-" + std::to_string(i)},
                       {"staff_id", "staff-demo"},
                       {"title", "Việc " + std::to_string(i)},
                       {"priority", "THUONG"},
                       {"target_kind", "STAFF"},
                       {"status", "CHO_NHAN"}});
    }
    app.standIn->state().data()["tasks"] = tasks;
    openTasks(app, "t-0");
    auto* list = app.find<KeyedList>(QStringLiteral("tasks-list"));
    QCOMPARE(list->count(), qsizetype(300));
    // All 300 tasks are counted in the list, but cards are built for a part of them; the message
    // gives the number if the bound fails.
    QVERIFY2(test::builtRows(*list) < 100, qPrintable(QString::number(test::builtRows(*list))));
    QVERIFY(test::scrollToRow(*list, QStringLiteral("viec:t-299")));
    // A QPointer becomes null when its widget is deleted, so the later check fails if the reload
    // throws the card away and builds a new one.
    const QPointer<TaskCard> last = cardOf(app, QStringLiteral("t-299"));
    QVERIFY(last);
    QCOMPARE(last->task().title, QStringLiteral("Việc 299"));
    QVERIFY(buttonOf(app, QStringLiteral("t-299"), "task-take"));
    QVERIFY(test::builtRows(*list) < 100);

    // Holds the next fetch of the board. It is set after the page has loaded and before the claim,
    // so it catches the reload and keeps it open for the checks below.
    test::HeldRoute reload(app.standIn.service(), "GET", QStringLiteral("/me/tasks"));
    QVERIFY(clickIn(app, QStringLiteral("t-299"), "task-take"));
    QTRY_COMPARE(shownMessage(app), QStringLiteral("Task taken."));
    // From here the reload is under way but unanswered, which is the moment at which the old cards
    // must still be visible.
    QVERIFY(reload.waitForRequest());
    app.settle();
    QVERIFY(last && last->isVisibleTo(app.window.get()));
    TaskCard* before = cardOf(app, QStringLiteral("t-298"));
    QVERIFY(before && before->isVisibleTo(app.window.get()));
    // A reload over an existing board must not bring back the loading state of the first load.
    QVERIFY(!app.find(QStringLiteral("tasks-loading")));
    // Answers the held request, so that it is not left open when the test ends.
    reload.release(Reply::json(json::object()));
  }

  // Today's shift tasks on the home page while on shift: the doing one first, three lines.
  void homeCard() {
    ScreenFixture app(englishScreen());
    app.go(QStringLiteral("/home"));
    QTRY_VERIFY(app.find<ShiftTasksCard>(QStringLiteral("shift-tasks-card")));
    auto* card = app.find<ShiftTasksCard>(QStringLiteral("shift-tasks-card"));
    // The card is found before it is shown, so its visibility is waited for on its own.
    QTRY_VERIFY(card->isVisible());
    QCOMPARE(card->headingText(), QStringLiteral("Shift tasks (3)"));
    // The task in progress leads and names the person on it; the other two show their title alone.
    QCOMPARE(card->lineTexts(), (QStringList{QStringLiteral("• Pha sẵn trà tắc — Nguyễn Minh Demo is on it"),
                                              QStringLiteral("• Lau bàn ngoài sân"),
                                              QStringLiteral("• Kiểm tra tủ mát")}));
    QVERIFY(app.click(QStringLiteral("shift-tasks-view")));
    QTRY_COMPARE(app.location(), QStringLiteral("/me/tasks"));
  }

  void homeCardHiddenOffShift() {
    ScreenFixture app(englishScreen());
    app.standIn->queueReplies("GET", QStringLiteral("/attendance/me"), {Reply::json({{"on_shift", false}})});
    app.go(QStringLiteral("/home"));
    QTRY_VERIFY(app.find<ShiftTasksCard>(QStringLiteral("shift-tasks-card")));
    // Waits until the shift state has been asked for and then settles. Without this the card could
    // be hidden just because nothing had loaded yet, and the check would prove nothing.
    QTRY_VERIFY(requestsTo(app, "GET", QStringLiteral("/attendance/me")) > 0);
    app.settle();
    QVERIFY(!app.find<ShiftTasksCard>(QStringLiteral("shift-tasks-card"))->isVisible());
  }
};

CORVEL_TEST(AssignedTasksScreenTest);

#include "tst_assigned_tasks_screen.moc"
