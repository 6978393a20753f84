// The models of the task board and of the requests, their readers and the texts made from them.

#include "app/core/errors/error_message.h"
#include "app/core/json/json_reader.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/requests/assigned_task.h"
#include "app/features/requests/task_error_text.h"
#include "app/features/requests/task_repository.h"
#include "app/features/requests/task_target_text.h"
#include "app/features/requests/ticket.h"
#include "app/features/requests/ticket_decision_box.h"
#include "app/features/requests/ticket_repository.h"
#include "app/features/requests/today_shift_tasks.h"
#include "app/ui/icons.h"
#include "platform/async/clock.h"
#include "platform/http/http_error.h"
#include "platform/http/http_response.h"
#include "tests/support/json_metatype.h"
#include "tests/support/test_main.h"

#include <QTest>

using namespace corvel;
using nlohmann::json;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpRequest;
using platform::http::HttpResponse;

namespace requests_data_test {

// Feeds hand-written JSON to the readers of the task board and the tickets, and compares what
// comes out with expected values and English texts, with no window and no server. Most tests are
// tables: a slot ending in `_data` fills the rows, and the slot of the same name runs once for
// each row and fetches the columns by name. Failures take two forms: malformed replies must throw
// JsonFormatError, while failed requests are built as ready exception pointers and turned into
// text. The slots share only the constant localizations and the small builders, so they can run in
// any order.
const AppLocalizationsEn english;

// The default status is also the one a task gets when its reply has none, as
// taskDefaultsAndDroppedKeys checks. The kind is fixed to SHIFT, so an entry of another kind has
// to be written out by hand.
json shiftTask(const char* id, const char* date, const char* status = "CHO_NHAN") {
  return {{"id", id}, {"target_kind", "SHIFT"}, {"target_work_date", date}, {"status", status}};
}

// Wraps the failure in an exception_ptr without throwing it, so that it can stand in a table
// column and go straight to taskErrorText. The request is the same for every row; only the status
// and the body decide the text.
std::exception_ptr replyFailure(int status, const json& body) {
  HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/me/tasks/t/claim");
  HttpResponse response{status, {}, body, request};
  return std::make_exception_ptr(HttpError(HttpErrorType::badReply, request, QStringLiteral("reply"), response));
}

}  // namespace requests_data_test

using namespace requests_data_test;

// Qt Test keeps table cells as QVariant, so addColumn and QFETCH need the type registered. The
// macro must stand at global scope, before taskErrorTexts_data uses it.
Q_DECLARE_METATYPE(std::exception_ptr)

class RequestsDataTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Rows that must fail carry 0 in "open" only to fill the column; boardParses returns before it
  // reads that value.
  void boardParses_data() {
    QTest::addColumn<json>("reply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<qint64>("open");
    // json::array makes the list explicit, because nlohmann reads a bare brace list as an object
    // when every item is a pair that starts with a text. These two waiting entries plus one in
    // doing give the 3 of the first row.
    const json two = json::array({{{"id", "a"}}, {{"id", "b"}}});
    QTest::newRow("no open: waiting + doing") << json{{"waiting", two}, {"doing", json::array({{{"id", "c"}}})}}
                                              << false << qint64(3);
    // The fraction is cut off, not rounded: 3.9 would otherwise give 4.
    QTest::newRow("open 3.9 is 3") << json{{"open", 3.9}} << false << qint64(3);
    // A null counts as a missing number, so the entries are counted instead: 2 waiting + 0 doing =
    // 2.
    QTest::newRow("open null counts") << json{{"waiting", two}, {"open", nullptr}} << false << qint64(2);
    // One bad field in one entry fails the whole reply; the entry is not skipped.
    QTest::newRow("a bool title fails") << json{{"waiting", json::array({{{"title", true}}})}} << true << qint64(0);
    QTest::newRow("a non-object in doing fails") << json{{"doing", json::array({"x"})}} << true << qint64(0);
    QTest::newRow("a text open fails") << json{{"open", "3"}} << true << qint64(0);
    // Entries in done are read as strictly as the others. The text "s" for the same key passes in
    // taskDefaultsAndDroppedKeys, so it is the type that fails here.
    QTest::newRow("a number assignee_id fails") << json{{"done", json::array({{{"assignee_id", 7}}})}} << true
                                                << qint64(0);
    // Here too only the type matters: a text that is no time at all is accepted for this key in
    // taskDefaultsAndDroppedKeys.
    QTest::newRow("a number finished_at fails") << json{{"done", json::array({{{"finished_at", 7}}})}} << true
                                                << qint64(0);
    QTest::newRow("a list is no board") << json::array() << true << qint64(0);
  }
  void boardParses() {
    QFETCH(json, reply);
    QFETCH(bool, fails);
    QFETCH(qint64, open);
    // The return is needed because the macro goes on after the expected exception, and the parse
    // below would then throw out of the test.
    if (fails) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseTaskBoardReply(reply));
      return;
    }
    QCOMPARE(parseTaskBoardReply(reply).open, open);
  }

  // An unreadable "due_at" leaves the due time empty and does not fail the task, and a missing
  // status or target kind gets its default. The priority "GAP" is what makes the task urgent.
  void taskDefaultsAndDroppedKeys() {
    const AssignedTask task = AssignedTask::fromJson(json{{"id", "t"},
                                                          {"priority", "GAP"},
                                                          {"due_at", "soon"},
                                                          {"finished_at", "not a time"},
                                                          {"target_shift_start", "06:00"},
                                                          {"assignee_id", "s"}});
    QVERIFY(task.isUrgent());
    QVERIFY(!task.dueAt);
    QCOMPARE(task.status, QStringLiteral("CHO_NHAN"));
    QCOMPARE(task.targetKind, QStringLiteral("STAFF"));
    QCOMPARE(emptyTaskBoard.open, 0);
  }

  void targetText_data() {
    QTest::addColumn<json>("task");
    QTest::addColumn<QString>("expected");
    // The date is shown day first and without its year: 2025-03-07 becomes 07/03.
    QTest::newRow("shift") << json{{"target_kind", "SHIFT"}, {"target_shift_name", "Ca ngày"},
                                   {"target_work_date", "2025-03-07"}}
                           << "Shift Ca ngày · 07/03";
    // A date that can't be parsed is shown as it came, so the text still tells the reader
    // something.
    QTest::newRow("shift, unparsable date") << json{{"target_kind", "SHIFT"}, {"target_shift_name", "Ca"},
                                                    {"target_work_date", "7 March"}}
                                            << "Shift Ca · 7 March";
    // The separator stays when the date is missing, so the expected text ends in a space.
    QTest::newRow("shift, no date") << json{{"target_kind", "SHIFT"}, {"target_shift_name", "Ca"}} << "Shift Ca · ";
    QTest::newRow("position") << json{{"target_kind", "POSITION"}, {"target_position_name", "Bar"}} << "Position Bar";
    QTest::newRow("staff") << json{{"target_kind", "STAFF"}} << "Assigned to you";
    // A kind the code doesn't know gets the same text as STAFF.
    QTest::newRow("other") << json{{"target_kind", "TEAM"}} << "Assigned to you";
  }
  void targetText() {
    QFETCH(json, task);
    QFETCH(QString, expected);
    QCOMPARE(taskTargetText(AssignedTask::fromJson(task), english), expected);
  }

  // Two doing and three waiting tasks of today's shift: 5, the doing ones first; other days,
  // other kinds and yesterday at UTC+07:00 are left out.
  void todayShiftTasksKeepsToday() {
    // w2 drops out by its date and p by its kind, although p has today's date. The rest keep their
    // order within each list: d1, d2, then w1, w3, w4.
    const TaskBoard board = parseTaskBoardReply(json{
        {"waiting", json::array({shiftTask("w1", "2026-03-08"), shiftTask("w2", "2026-03-07"),
                                 shiftTask("w3", "2026-03-08"), shiftTask("w4", "2026-03-08"),
                                 {{"id", "p"}, {"target_kind", "POSITION"}, {"target_work_date", "2026-03-08"}}})},
        {"doing",
         json::array({shiftTask("d1", "2026-03-08", "DANG_LAM"), shiftTask("d2", "2026-03-08", "DANG_LAM")})}});
    // 23:30 UTC on the 7th is the 8th at UTC+07:00.
    const platform::ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(23, 30), Qt::UTC));
    const QString today = shiftDateToday(clock);
    QCOMPARE(today, QStringLiteral("2026-03-08"));
    QStringList ids;
    for (const AssignedTask& task : todayShiftTasks(board, today)) ids << task.id;
    QCOMPARE(ids, (QStringList{"d1", "d2", "w1", "w3", "w4"}));
    // Pins the other side of midnight: 16:59 UTC + 7 hours is 23:59, still the 7th, while the
    // 23:30 above becomes 06:30 on the 8th.
    const platform::ManualClock earlier(QDateTime(QDate(2026, 3, 7), QTime(16, 59), Qt::UTC));
    QCOMPARE(shiftDateToday(earlier), QStringLiteral("2026-03-07"));
  }

  void taskErrorTexts_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("expected");
    // Builds the error envelope of a reply, {"error": {"code", "message", ...}}. The extra keys
    // are merged in last, next to the code, which is where the claimer's name is read from.
    const auto coded = [](const char* code, json extra = json::object()) {
      json error{{"code", code}, {"message", "m"}};
      error.update(extra);
      return json{{"error", error}};
    };
    QTest::newRow("claimed by Lan") << replyFailure(409, coded("TASK_ALREADY_CLAIMED", {{"claimed_by_name", "Lan"}}))
                                    << "Lan already took this task.";
    // An empty name must read like a missing one, or the sentence would start with a blank.
    QTest::newRow("claimed, empty name") << replyFailure(409, coded("TASK_ALREADY_CLAIMED", {{"claimed_by_name", ""}}))
                                         << "Someone else already took this task.";
    QTest::newRow("claimed, no name") << replyFailure(409, coded("TASK_ALREADY_CLAIMED"))
                                      << "Someone else already took this task.";
    QTest::newRow("not available") << replyFailure(409, coded("TASK_NOT_AVAILABLE"))
                                   << "This task is no longer open (cancelled or finished).";
    QTest::newRow("not yours") << replyFailure(403, coded("TASK_NOT_YOURS"))
                               << "Only the person who took the task can report on it.";
    QTest::newRow("reason required") << replyFailure(400, coded("TASK_REASON_REQUIRED")) << "Please enter a reason.";
    // The same status as the row below but another text: a code with its own text is looked at
    // before the status.
    QTest::newRow("a code beats 404") << replyFailure(404, coded("TASK_NOT_AVAILABLE"))
                                      << "This task is no longer open (cancelled or finished).";
    QTest::newRow("404") << replyFailure(404, coded("NOT_FOUND")) << "This task is no longer assigned to you.";
    // The expected text is computed from an unrelated runtime_error, which shows that a malformed
    // reply gets the general message and none of the task texts.
    QTest::newRow("a format error")
        << std::make_exception_ptr(JsonFormatError(QStringLiteral("TaskBoard"), QString(), QStringLiteral("bad")))
        << errorMessage(std::make_exception_ptr(std::runtime_error("x")), english);
  }
  void taskErrorTexts() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, expected);
    QCOMPARE(taskErrorText(error, english), expected);
  }

  // Text fields are strict and times are lenient: a wrong type in title or status fails the reply,
  // while a wrong type in a time only leaves it empty.
  void ticketParses_data() {
    QTest::addColumn<json>("entry");
    QTest::addColumn<bool>("fails");
    QTest::newRow("bare") << json::object() << false;
    QTest::newRow("a number title fails") << json{{"title", 5}} << true;
    QTest::newRow("a bool status fails") << json{{"status", false}} << true;
    QTest::newRow("a number created_at is none") << json{{"created_at", 5}} << false;
    QTest::newRow("an object decided_at is none") << json{{"decided_at", json::object()}} << false;
    QTest::newRow("an empty created_at is none") << json{{"created_at", ""}} << false;
  }
  void ticketParses() {
    QFETCH(json, entry);
    QFETCH(bool, fails);
    if (fails) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseTicketsReply(json::array({entry})));
      return;
    }
    // No passing row gives a category, a status or a readable time, so one set of checks fits them
    // all: no times, "Other" and "Pending".
    const Ticket ticket = parseTicketsReply(json::array({entry})).at(0);
    QVERIFY(!ticket.createdAt && !ticket.decidedAt);
    QCOMPARE(ticketCategoryLabel(ticket.category, english), QStringLiteral("Other"));
    QCOMPARE(ticketStatusLabel(ticket.status, english).label, QStringLiteral("Pending"));
    QVERIFY(ticket.isPending());
  }

  // A null reply is an empty list, but an object, or a list with a number in it, is an error.
  void ticketsReplyShapes() {
    QVERIFY(parseTicketsReply(json()).isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseTicketsReply(json::object()));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseTicketsReply(json::array({1})));
    // The reply to a creation is read leniently: even a plain text gives a default ticket, so a
    // request that was accepted isn't reported as failed because of its body.
    const Ticket created = parseCreatedTicketReply(json("ok"));
    QCOMPARE(created, Ticket{});
    QCOMPARE(created.category, QStringLiteral("OTHER"));
    const Ticket time = parseTicketsReply(json::array({{{"created_at", "2026-03-07T03:00:00Z"}}})).at(0);
    // The time is converted to local time on reading. The next check goes back to UTC, so it holds
    // in whatever time zone the test runs.
    QCOMPARE(time.createdAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(time.createdAt->toUTC(), QDateTime(QDate(2026, 3, 7), QTime(3, 0), Qt::UTC));
  }

  // The keys stand for a wrong type, a good time, unreadable text and null; "missing" is not in
  // the entry at all. Only "b" gives a value, and none of them throws.
  void lenientDateTimeNeverFails() {
    const json entry{{"a", 1}, {"b", "2026-03-07T03:00:00Z"}, {"c", "nope"}, {"d", nullptr}};
    const JsonReader in(entry, QStringLiteral("X"));
    QVERIFY(!lenientDateTime(in, "a"));
    QVERIFY(lenientDateTime(in, "b"));
    QVERIFY(!lenientDateTime(in, "c"));
    QVERIFY(!lenientDateTime(in, "d"));
    QVERIFY(!lenientDateTime(in, "missing"));
  }

  void categoriesAndStatuses() {
    // The order matters: sendSucceeds in the screen test finds SUPPLY already chosen when the
    // dialog opens.
    QCOMPARE(ticketCategories().first(), QStringLiteral("SUPPLY"));
    QCOMPARE(ticketCategories().size(), 9);
    QCOMPARE(ticketCategoryLabel(QStringLiteral("CASH"), english), QStringLiteral("Cash & invoices"));
    // An unknown category still gets an icon, so a tile has something to draw.
    QCOMPARE(ticketCategoryIcon(QStringLiteral("WHATEVER")), QStringLiteral("sticky_note_2"));
    // Every category's icon is drawn: "warning_amber_rounded" falls back to "warning_amber".
    for (const QString& code : ticketCategories()) QVERIFY2(iconCodePoint(glyphName(ticketCategoryIcon(code))), qPrintable(code));
    // The style endings "_rounded" and "_outlined" are cut off before the code point is looked up.
    QCOMPARE(glyphName(QStringLiteral("warning_amber_rounded")), QStringLiteral("warning_amber"));
    QCOMPARE(glyphName(QStringLiteral("home_outlined")), QStringLiteral("home"));
    QCOMPARE(ticketStatusLabel(QStringLiteral("APPROVED"), english).tone, ChipTone::success);
    QCOMPARE(ticketStatusLabel(QStringLiteral("REJECTED"), english).tone, ChipTone::destructive);
    QCOMPARE(ticketStatusLabel(QStringLiteral("CANCELLED"), english).tone, ChipTone::neutral);
    // Lower-case "pending" still gets the warning tone, although the detail dialog offers no
    // cancel for it.
    QCOMPARE(ticketStatusLabel(QStringLiteral("pending"), english).tone, ChipTone::warning);
  }

  // Rejected with a note only; approved with nothing; cancelled never.
  void decisionBox_data() {
    QTest::addColumn<json>("entry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("decider");
    QTest::newRow("rejected, note only") << json{{"status", "REJECTED"}, {"decision_note", "no"}} << true << "";
    QTest::newRow("approved, nothing") << json{{"status", "APPROVED"}} << false << "";
    // A decider's name is enough to show the box, even without a note.
    QTest::newRow("approved, name only") << json{{"status", "APPROVED"}, {"decider_name", "Lan"}} << true << "Lan";
    // The decider line ignores the status and still gives "Lan"; it is showsTicketDecision that
    // hides the box, so the two are checked separately.
    QTest::newRow("cancelled with a note") << json{{"status", "CANCELLED"}, {"decision_note", "x"},
                                                   {"decider_name", "Lan"}}
                                           << false << "Lan";
  }
  void decisionBox() {
    QFETCH(json, entry);
    QFETCH(bool, shown);
    QFETCH(QString, decider);
    const Ticket ticket = Ticket::fromJson(entry);
    QCOMPARE(showsTicketDecision(ticket), shown);
    QCOMPARE(ticketDeciderLine(ticket), decider);
  }
};

CORVEL_TEST(RequestsDataTest);

#include "tst_requests_data.moc"
