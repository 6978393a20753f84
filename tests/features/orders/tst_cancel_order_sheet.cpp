#include "app/features/orders/cancel_order_sheet.h"
#include "app/features/orders/cancel_reason_option.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/orders/orders_repository.h"
#include "app/ui/app_text_field.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "tests/support/json_metatype.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace {

QCoro::Task<> noSubmit(CancelOrderChoice) { co_return; }

// Writes the result before raising done, so a test that has waited for done can read the result.
// The shared pointers are taken by value and live in the coroutine frame, which keeps both targets
// valid even if the test function returns first.
QCoro::Task<> recordSheet(QWidget* context, CancelOrderSubmit onSubmit, std::shared_ptr<std::optional<bool>> out,
                          std::shared_ptr<bool> done) {
  *out = co_await showCancelOrderSheet(context, std::move(onSubmit), std::nullopt);
  *done = true;
}

// The parameters are by value because a coroutine keeps its own copies across the suspension. The
// lambdas that call this merely return the task, so nothing reads their captures after they
// return. An exception from the repository is not caught here and reaches the sheet that awaits
// the task.
QCoro::Task<> cancelThroughRepository(std::shared_ptr<OrdersRepository> orders, QString orderId,
                                      CancelOrderChoice choice) {
  co_await orders->cancelOrder(std::move(orderId), std::move(choice));
}

// The sheet on top once it has finished opening.
CancelOrderSheet* sheetOnTop(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  // Null while the route is opening or showing a snapshot, so callers poll this with QTRY_VERIFY
  // before they fetch the pointer. A surface of another type also gives null, through
  // qobject_cast.
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  return qobject_cast<CancelOrderSheet*>(route->surface());
}

// Finds a descendant by object name. The result is null when no child has that name or when it is
// not a T.
template <typename T = QWidget>
T* part(CancelOrderSheet* sheet, const char* key) {
  return sheet->findChild<T*>(QString::fromLatin1(key));
}

// An empty string stands for a label that is absent, hidden or blank, which lets the data rows
// write "" for hidden. isVisibleTo asks about visibility relative to the sheet, so the answer does
// not depend on the window itself being on screen.
QString shownText(CancelOrderSheet* sheet, const char* key) {
  auto* label = part<QLabel>(sheet, key);
  return label && label->isVisibleTo(sheet) ? label->text() : QString();
}

// Replaces the whole note instead of appending to it. The text goes in with one insert, so emoji
// and line breaks need no key events. The return type must stay void, since QVERIFY returns
// without a value when it fails.
void typeNote(CancelOrderSheet* sheet, const QString& text) {
  QPlainTextEdit* edit = part<AppTextField>(sheet, "cancel-order-note")->textEdit();
  QVERIFY(edit);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  edit->insertPlainText(text);
}

// None is both the starting value of result and a genuine outcome of the sheet, so result means
// nothing until done is true.
struct OpenSheet {
  std::shared_ptr<std::optional<bool>> result = std::make_shared<std::optional<bool>>();
  std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

}  // namespace

// The cancel sheet: its lines and button for each note, and its flow on the stand-in.
class CancelOrderSheetTest : public QObject {
  Q_OBJECT

  static OpenSheet open(ScreenFixture& f, CancelOrderSubmit onSubmit) {
    OpenSheet opened;
    // The coroutine gets copies of the shared pointers, so it writes to the same objects that the
    // returned struct holds. Nothing awaits it here: the sheet may still be opening when this
    // returns.
    platform::spawn(recordSheet(f.window.get(), std::move(onSubmit), opened.result, opened.done),
                    QStringLiteral("[test] "));
    return opened;
  }

 private Q_SLOTS:
  // Qt Test runs this once before the first test, so the certificate authority is trusted before
  // any fixture exists.
  void initTestCase() { test::trustTestCa(); }

  // Qt Test pairs this with the test of the same name and runs that test once per row. QFETCH
  // there must use the same column names and types.
  void theLinesFollowTheReasonAndTheNote_data() {
    QTest::addColumn<QString>("reason");  // a wire code; empty: none picked
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("counter");  // empty: hidden
    QTest::addColumn<bool>("needsNote");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<json>("sent");  // the choice's JSON when it can be sent; null: disabled
    const QString a = QStringLiteral("a");
    // 251 emoji take 502 UTF-16 units. The row below expects 300 - 251 = 49 left, which fails if
    // the sheet counts QString units instead of characters.
    const QString emoji = QStringLiteral("😀").repeated(251);
    // Leaves the reason key out entirely when there is no note, so a sheet that sent an empty
    // string would fail the comparison.
    const auto body = [](const char* code, const QString& reason) {
      json sent{{"reason_code", code}};
      if (!reason.isEmpty()) sent["reason"] = reason.toStdString();
      return sent;
    };
    QTest::newRow("nothing picked") << ""
                                    << ""
                                    << "" << false << false << json();
    // OTHER needs a note, and spaces do not count as one. The next row shows that another reason
    // can be sent with no note at all.
    QTest::newRow("other, spaces only") << "OTHER"
                                        << "   "
                                        << "" << true << false << json();
    QTest::newRow("out of stock, no note") << "OUT_OF_STOCK"
                                           << ""
                                           << "" << false << false << body("OUT_OF_STOCK", {});
    QTest::newRow("customer request, spaces around")
        << "CUSTOMER_REQUEST"
        << "  đổi món  "
        << "" << false << false << body("CUSTOMER_REQUEST", QStringLiteral("đổi món"));
    // This row and the next fix the point where the counter appears: 51 characters left shows
    // nothing, 50 left shows it.
    QTest::newRow("249: no counter") << "WRONG_ORDER" << a.repeated(249) << "" << false << false
                                     << body("WRONG_ORDER", a.repeated(249));
    QTest::newRow("250: 50 left") << "WRONG_ORDER" << a.repeated(250) << "50 characters left" << false << false
                                  << body("WRONG_ORDER", a.repeated(250));
    // 300 is the longest note that can be sent; one more character disables the button.
    QTest::newRow("300: 0 left") << "OTHER" << a.repeated(300) << "0 characters left" << false << false
                                 << body("OTHER", a.repeated(300));
    QTest::newRow("301: 1 over") << "OTHER" << a.repeated(301) << "1 characters over" << false << true << json();
    QTest::newRow("301, nothing picked: the counter only")
        << "" << a.repeated(301) << "1 characters over" << false << false << json();
    // The raw text is 2 + 300 + 2 = 304 characters long, yet the counter shows 0 left, so trimming
    // comes before counting.
    QTest::newRow("300 with padding: sent trimmed")
        << "STORE_CLOSED"
        << "  " + a.repeated(300) + "\n "
        << "0 characters left" << false << false << body("STORE_CLOSED", a.repeated(300));
    QTest::newRow("an emoji counts once")
        << "OTHER" << emoji << "49 characters left" << false << false << body("OTHER", emoji);
  }
  void theLinesFollowTheReasonAndTheNote() {
    QFETCH(QString, reason);
    QFETCH(QString, note);
    QFETCH(QString, counter);
    QFETCH(bool, needsNote);
    QFETCH(bool, tooLong);
    QFETCH(json, sent);
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    (void)open(f, noSubmit);
    QTRY_VERIFY(sheetOnTop(f));
    CancelOrderSheet* sheet = sheetOnTop(f);
    // An empty code converts to no value, which leaves the sheet with nothing picked.
    if (const auto code = cancelReasonFromCode(reason)) sheet->selectCancelReason(*code);
    typeNote(sheet, note);
    QCOMPARE(shownText(sheet, "cancel-order-counter"), counter);
    QCOMPARE(!shownText(sheet, "cancel-order-needs-note").isEmpty(), needsNote);
    QCOMPARE(!shownText(sheet, "cancel-order-too-long").isEmpty(), tooLong);
    QCOMPARE(sheet->canSubmitCancel(), !sent.is_null());
    QCOMPARE(part(sheet, "cancel-order-submit")->isEnabled(), !sent.is_null());
    // currentChoice() is dereferenced, so this runs just for the rows that expect a choice.
    if (!sent.is_null()) QCOMPARE(sheet->currentChoice()->toJson(), sent);
  }

  void theVietnameseCounterAndLabels() {
    // No locale is set here: the fixture's default is what produces the Vietnamese texts.
    ScreenFixture f;
    (void)open(f, noSubmit);
    QTRY_VERIFY(sheetOnTop(f));
    CancelOrderSheet* sheet = sheetOnTop(f);
    QCOMPARE(part<QLabel>(sheet, "cancel-order-title")->text(), QStringLiteral("Vì sao huỷ đơn?"));
    typeNote(sheet, QString("x").repeated(260));
    QCOMPARE(shownText(sheet, "cancel-order-counter"), QStringLiteral("Còn 40 ký tự"));
    typeNote(sheet, QString("x").repeated(305));
    QCOMPARE(shownText(sheet, "cancel-order-counter"), QStringLiteral("Thừa 5 ký tự"));
    // The note is already 305 characters long, but the too-long line depends on a picked reason,
    // so picking one must update it without further typing.
    sheet->selectCancelReason(OrderCancelReasonCode::other);
    QCOMPARE(shownText(sheet, "cancel-order-too-long"), QStringLiteral("Ghi chú tối đa 300 ký tự."));
    QCOMPARE(part<CancelReasonOption>(sheet, "cancel-reason-OTHER")->label(), QStringLiteral("Lý do khác"));
  }

  void codesAndLabelsOfTheReasons() {
    QCOMPARE(cancelReasonFromCode(QStringLiteral("STORE_CLOSED")), std::optional(OrderCancelReasonCode::storeClosed));
    QCOMPARE(cancelReasonFromCode(QString()), std::nullopt);
    // Matching is case-sensitive.
    QCOMPARE(cancelReasonFromCode(QStringLiteral("out_of_stock")), std::nullopt);
    QCOMPARE(cancelReasonLabel(OrderCancelReasonCode::customerRequest, AppLocalizationsVi()),
             QStringLiteral("Khách yêu cầu huỷ"));
    QCOMPARE(cancelReasonLabel(OrderCancelReasonCode::wrongOrder, AppLocalizationsEn()), QStringLiteral("Wrong order"));
  }

  void pickingOtherFocusesTheNoteAndAnotherReasonKeepsIt() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    (void)open(f, noSubmit);
    QTRY_VERIFY(sheetOnTop(f));
    CancelOrderSheet* sheet = sheetOnTop(f);
    auto* note = part<AppTextField>(sheet, "cancel-order-note");
    QVERIFY(f.click(QStringLiteral("cancel-reason-OTHER")));
    QCOMPARE(sheet->pickedReason(), std::optional(OrderCancelReasonCode::other));
    // Focus may arrive after the click returns, hence the polling.
    QTRY_VERIFY(note->textEdit()->hasFocus());
    QVERIFY(part<CancelReasonOption>(sheet, "cancel-reason-OTHER")->isSelected());
    typeNote(sheet, QStringLiteral("hết gas"));
    QVERIFY(f.click(QStringLiteral("cancel-reason-WRONG_ORDER")));
    QVERIFY(!part<CancelReasonOption>(sheet, "cancel-reason-OTHER")->isSelected());
    QCOMPARE(note->text(), QStringLiteral("hết gas"));
  }

  void onTheStandInAFailureStaysInlineUntilTypingAndSuccessCloses() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    f.standIn->state().data()["orders"][1]["status"] = "CANCELLED";  // cancelled elsewhere
    const std::shared_ptr<OrdersRepository> orders = f.container->read(ordersRepositoryProvider);
    // Shared so that the submit callback reads the id afresh on each call. Changing it later
    // points the same open sheet at another order.
    auto target = std::make_shared<QString>(QStringLiteral("order-1041"));
    OpenSheet opened = open(f, [orders, target](CancelOrderChoice choice) {
      return cancelThroughRepository(orders, *target, std::move(choice));
    });
    QTRY_VERIFY(sheetOnTop(f));
    CancelOrderSheet* sheet = sheetOnTop(f);
    QVERIFY(f.click(QStringLiteral("cancel-reason-OUT_OF_STOCK")));
    QVERIFY(f.click(QStringLiteral("cancel-order-submit")));
    const QString already = QStringLiteral("Someone else has just cancelled this order. Please refresh the screen.");
    // Before the failure arrives the error has no value and reads as "none", so the comparison
    // keeps polling.
    QTRY_COMPARE(sheet->error().value_or(QStringLiteral("none")), already);
    QVERIFY(!sheet->submitting());
    QCOMPARE(sheet->errorText(), already);
    QCOMPARE(sheet->pickedReason(), std::optional(OrderCancelReasonCode::outOfStock));
    QVERIFY(!*opened.done);
    // Types into the empty note with real key presses. The x also stays as the note, which is why
    // the request body below carries it as the reason.
    QTest::keyClicks(part<AppTextField>(sheet, "cancel-order-note")->textEdit(), QStringLiteral("x"));
    QCOMPARE(sheet->error(), std::nullopt);

    *target = QStringLiteral("order-1042");
    QVERIFY(f.click(QStringLiteral("cancel-order-submit")));
    QTRY_VERIFY(*opened.done);
    QCOMPARE(*opened.result, std::optional<bool>(true));
    const devservice::Request sent = f.standIn->requestsTo("POST", QStringLiteral("/orders/order-1042/cancel")).last();
    QCOMPARE(json::parse(sent.body.toStdString()), (json{{"reason_code", "OUT_OF_STOCK"}, {"reason", "x"}}));
  }

  void whileSubmittingEverythingIsHeldAndBackGivesFalse() {
    ScreenFixture f(ScreenOptions{.locale = QLocale(QLocale::English)});
    Reply slow = Reply::error(400, QStringLiteral("CANCEL_REASON_REQUIRED"), QStringLiteral("no"));
    // The delay keeps the request in flight long enough for the checks on the held sheet to run
    // before the error arrives.
    slow.delay = std::chrono::milliseconds(150);
    f.standIn->queueReplies("POST", QStringLiteral("/orders/order-1042/cancel"), {slow});
    const std::shared_ptr<OrdersRepository> orders = f.container->read(ordersRepositoryProvider);
    OpenSheet opened = open(f, [orders](CancelOrderChoice choice) {
      return cancelThroughRepository(orders, QStringLiteral("order-1042"), std::move(choice));
    });
    QTRY_VERIFY(sheetOnTop(f));
    CancelOrderSheet* sheet = sheetOnTop(f);
    sheet->selectCancelReason(OrderCancelReasonCode::storeClosed);
    QVERIFY(f.click(QStringLiteral("cancel-order-submit")));
    QVERIFY(sheet->submitting());
    for (const char* key : {"cancel-reason-OTHER", "cancel-order-note", "cancel-order-back", "cancel-order-submit"}) {
      QVERIFY2(!part(sheet, key)->isEnabled(), key);
    }
    // A selection made in code is ignored too while submitting, so the first reason stays.
    sheet->selectCancelReason(OrderCancelReasonCode::other);
    QCOMPARE(sheet->pickedReason(), std::optional(OrderCancelReasonCode::storeClosed));
    // Escape must not dismiss the sheet during a submit; settling first gives a wrong close the
    // chance to show up in done.
    QTest::keyClick(OverlayHost::of(f.window.get())->topRoute(), Qt::Key_Escape);
    f.settle();
    QVERIFY(!*opened.done);
    // The text is the sheet's own wording for the error code, not the message "no" from the reply.
    QTRY_COMPARE(sheet->error().value_or(QStringLiteral("none")), QStringLiteral("Please enter a reason for cancelling."));
    QVERIFY(part(sheet, "cancel-order-submit")->isEnabled());
    QVERIFY(f.click(QStringLiteral("cancel-order-back")));
    QTRY_VERIFY(*opened.done);
    QCOMPARE(*opened.result, std::optional<bool>(false));
  }

  void escapeClosesWithNoValue() {
    ScreenFixture f;
    OpenSheet opened = open(f, noSubmit);
    QTRY_VERIFY(sheetOnTop(f));
    QTest::keyClick(OverlayHost::of(f.window.get())->topRoute(), Qt::Key_Escape);
    QTRY_VERIFY(*opened.done);
    QCOMPARE(*opened.result, std::nullopt);
  }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
CORVEL_TEST(CancelOrderSheetTest);

#include "tst_cancel_order_sheet.moc"
