/*
 * Checks how deliveries are read from JSON, how failures become messages, how map links are spelt,
 * and how the deliveries screen reacts to presses. The data tests call the parsing and message
 * functions directly. The screen tests put orders into a local service, open the screen in a
 * ScreenFixture, click as a user would, and compare what is shown with the requests that arrived.
 * Loads and dialogs need the event loop, so the tests wait for a card, button or dialog before
 * using it. Tests that look at the middle of a request hold its route and release it with a reply
 * of their own.
 */
#include "app/core/config/map_search_link.h"
#include "app/core/errors/error_message.h"
#include "app/core/json/json_reader.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/platform_services/external_url_opener.h"
#include "app/features/deliveries/deliveries_repository.h"
#include "app/features/deliveries/deliveries_screen.h"
#include "app/features/deliveries/delivery.h"
#include "app/features/deliveries/delivery_messages.h"
#include "app/ui/app_text_field.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/pill_button.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/page_gone.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;
using platform::http::HttpError;
using platform::http::HttpErrorType;
using platform::http::HttpResponse;

namespace {

// Wraps a reply in the exception type that a failed request carries, so the message functions can
// be tested with any status and body without sending a request.
std::exception_ptr replyError(int status, json body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  return std::make_exception_ptr(HttpError(HttpErrorType::badReply, {}, QStringLiteral("bad reply"), response));
}

const AppLocalizations& english() { return lookupAppLocalizations(QLocale(QLocale::English)); }

}  // namespace

// Deliveries as the service sends them, the error messages and the map link.
class DeliveriesDataTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Rows for input that is odd but still readable. A missing order number reads as 0, and 15.0
  // reads as 15.
  void aDeliveryIsRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("orderNumber");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("hasDeliveredAt");
    QTest::newRow("no order number") << QByteArray(R"({"order_id":"o1"})") << qint64(0) << QStringList() << false;
    QTest::newRow("a decimal order number")
        << QByteArray(R"({"order_id":"o1","order_number":15.0,"total_amount":45000.9})") << qint64(15) << QStringList()
        << false;
    // A number among the options becomes text, so ["Size L",2] reads as "Size L" and "2".
    QTest::newRow("an option that is a number")
        << QByteArray(R"({"order_id":"o1","items":[{"name":"Bạc xỉu","options":["Size L",2]}]})") << qint64(0)
        << QStringList{QStringLiteral("Size L"), QStringLiteral("2")} << false;
    // A time that cannot be parsed counts as no time at all; it does not fail the read.
    QTest::newRow("a delivery time that is no date")
        << QByteArray(R"({"order_id":"o1","delivered_at":"yesterday"})") << qint64(0) << QStringList() << false;
    // The unreadable delivery_claimed_at beside it must not cost the delivery its valid
    // delivered_at.
    QTest::newRow("a delivery time")
        << QByteArray(R"({"order_id":"o1","delivered_at":"2026-03-01T08:15:00Z","delivery_claimed_at":"x"})")
        << qint64(0) << QStringList() << true;
  }
  void aDeliveryIsRead() {
    QFETCH(QByteArray, body);
    const Delivery delivery = Delivery::fromJson(json::parse(body.toStdString()));
    QTEST(delivery.orderNumber, "orderNumber");
    // Calling first() on an empty list is not allowed, so a delivery without items is compared as
    // having no options.
    QTEST(delivery.items.isEmpty() ? QStringList() : delivery.items.first().options, "options");
    QTEST(delivery.deliveredAt.has_value(), "hasDeliveredAt");
  }

  // These bodies must throw, unlike the lenient cases above: order_id is required, and a value of
  // the wrong JSON kind is refused. A number is turned into text inside options but not as a phone
  // or a staff name.
  void aWrongKindFailsTheRead_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no order id") << QByteArray(R"({"order_number":1})");
    QTest::newRow("a phone that is a number") << QByteArray(R"({"order_id":"o1","customer_phone":901})");
    QTest::newRow("an item that is no object") << QByteArray(R"({"order_id":"o1","items":["x"]})");
    QTest::newRow("a shipping fee that is a text") << QByteArray(R"({"order_id":"o1","shipping_fee":"15000"})");
    QTest::newRow("a staff name that is a number") << QByteArray(R"({"order_id":"o1","delivery_staff_name":4})");
  }
  void aWrongKindFailsTheRead() {
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, Delivery::fromJson(json::parse(body.toStdString())));
  }

  void aListReplyIsRead() {
    // The list is expected under "deliveries". A bare array, even one holding a valid delivery,
    // and an object without that key both read as an empty list. A bad entry inside the list, such
    // as the number 1, fails the whole read.
    QVERIFY(parseDeliveriesReply(json::array({{{"order_id", "o1"}}})).isEmpty());
    QVERIFY(parseDeliveriesReply(json::object()).isEmpty());
    QCOMPARE(parseDeliveriesReply({{"deliveries", json::array({{{"order_id", "o1"}}})}}).size(), 1);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseDeliveriesReply({{"deliveries", json::array({1})}}));
  }

  // Each row pairs a reply with the exact English text. The code is found inside an "error" object
  // and, as the row with a missing reason shows, also at the top level of the body.
  void errorMessages_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("claimed by Lan") << 409
                                    << QByteArray(
                                           R"({"error":{"code":"DELIVERY_ALREADY_CLAIMED","claimed_by_name":"Lan"}})")
                                    << QStringLiteral("Lan already took this order.");
    // An empty name is treated like no name, so the message says "Someone else" and does not start
    // with a gap.
    QTest::newRow("claimed by a blank name")
        << 409 << QByteArray(R"({"error":{"code":"DELIVERY_ALREADY_CLAIMED","claimed_by_name":""}})")
        << QStringLiteral("Someone else already took this order.");
    QTest::newRow("not ready in a 409") << 409 << QByteArray(R"({"error":{"code":"DELIVERY_NOT_READY"}})")
                                        << QStringLiteral("The order is not ready yet.");
    QTest::newRow("a reason missing") << 400 << QByteArray(R"({"code":"DELIVERY_RETURN_REASON_REQUIRED"})")
                                      << QStringLiteral("A reason is required.");
    QTest::newRow("not available") << 409 << QByteArray(R"({"error":{"code":"DELIVERY_NOT_AVAILABLE"}})")
                                   << QStringLiteral(
                                          "This order can no longer be taken (delivered, cancelled, or not yet accepted).");
    QTest::newRow("not yours in a 403") << 403 << QByteArray(R"({"error":{"code":"DELIVERY_NOT_YOURS"}})")
                                        << QStringLiteral("Someone else is delivering this order.");
    QTest::newRow("payment required") << 409 << QByteArray(R"({"error":{"code":"DELIVERY_PAYMENT_REQUIRED"}})")
                                      << QStringLiteral("The order is unpaid — choose how the customer paid.");
  }
  void errorMessages() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QTEST(deliveryErrorMessage(replyError(status, json::parse(body.toStdString())), english()), "message");
  }

  // An unknown code and an exception that is no HttpError both fall back to errorMessage. The
  // expected text is computed with that function, so a change of its wording does not break this
  // test.
  void otherFailuresGiveTheGeneralMessage() {
    const std::exception_ptr unknown = replyError(409, {{"error", {{"code", "SOMETHING_ELSE"}}}});
    QCOMPARE(deliveryErrorMessage(unknown, english()), errorMessage(unknown, english()));
    const std::exception_ptr format = std::make_exception_ptr(std::runtime_error("not an object"));
    QCOMPARE(deliveryErrorMessage(format, english()), errorMessage(format, english()));
  }

  void claimedByName() {
    QCOMPARE(claimedByNameFromError({{"error", {{"claimed_by_name", "Lan"}}}}), std::optional<QString>(u"Lan"_qs));
    // The name is taken from inside the error object only. When "error" is plain text, a
    // claimed_by_name beside it is ignored, and a body that is an array gives nullopt and does not
    // throw.
    QCOMPARE(claimedByNameFromError({{"error", "DELIVERY_ALREADY_CLAIMED"}, {"claimed_by_name", "Lan"}}), std::nullopt);
    QCOMPARE(claimedByNameFromError(json::array()), std::nullopt);
  }

  void mapLinks_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("link");
    // A whole number keeps one decimal, so 106 is written 106.0, while the other row keeps its
    // seven decimals unrounded.
    QTest::newRow("a whole longitude") << 10.5 << 106.0
                                       << QStringLiteral("https://maps.test/maps/search/?api=1&query=10.5,106.0");
    QTest::newRow("negative and long") << -33.8688197 << 151.2092955
                                       << QStringLiteral(
                                              "https://maps.test/maps/search/?api=1&query=-33.8688197,151.2092955");
  }
  void mapLinks() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // The base address ends in a slash here and the expected link still has a single one before
    // "maps/search".
    QTEST(mapSearchLink(QStringLiteral("https://maps.test/"), latitude, longitude), "link");
  }

  void mapLinksIgnoreTheLanguage() {
    // A default-constructed QLocale copies the current default, which is what has to be put back.
    const QLocale before;
    // Vietnamese writes a decimal comma. A link built with the default locale would read
    // 10,5,106,0, where the comma between the coordinates can no longer be told apart.
    QLocale::setDefault(QLocale(QLocale::Vietnamese));
    const QString link = mapSearchLink(QStringLiteral("https://maps.test"), 10.5, 106);
    // Restored before the check, because a failing QVERIFY leaves the function and later tests
    // would then run in Vietnamese.
    QLocale::setDefault(before);
    QVERIFY(link.endsWith(QStringLiteral("query=10.5,106.0")));
  }
};

namespace {

// A remote order of the store, as the stand-in keeps it: a delivery is one of these.
json remoteOrder(const char* id, int number, const char* status, const char* payment) {
  // No delivery_staff_id is set, so the order belongs in the waiting view until takenBy adds one.
  // The phone 0912 and the position 10.5, 106.0 are what the link test later expects in the opened
  // addresses.
  return {{"id", id},
          {"store_id", "store-demo"},
          {"order_number", number},
          {"status", status},
          {"payment_status", payment},
          {"total_amount", 125000},
          {"is_remote", true},
          {"customer_name", "Hà"},
          {"customer_phone", "0912"},
          {"customer_lat", 10.5},
          {"customer_lng", 106.0},
          {"items", json::array()},
          {"created_at", "2026-03-01T08:15:00Z"}};
}

// Takes the order by value and returns the changed copy, so a caller can go on using its own
// untaken one. Orders taken with the default id are the ones the tests look for in the "mine"
// view.
json takenBy(json order, const char* staffId = "staff-demo") {
  order["delivery_staff_id"] = staffId;
  order["delivery_staff_name"] = "Demo";
  return order;
}

// Gives null while there is no route, while its surface does not exist yet, and while it is
// closing. Waiting loops can therefore poll it without catching a dialog that is on its way out.
ModalRoute* topRoute(ScreenFixture& f) {
  ModalRoute* route = OverlayHost::of(f.window.get())->topRoute();
  return route && route->surface() && !route->isClosing() ? route : nullptr;
}

// Null also when the surface on top is of another type, so a different dialog is not mistaken for
// the wanted one.
template <typename T>
T* dialogOnTop(ScreenFixture& f) {
  ModalRoute* route = topRoute(f);
  return route ? qobject_cast<T*>(route->surface()) : nullptr;
}

// Joins the text of every label below the widget, hidden ones included. It serves for text fields
// too, whose error text is found the same way. The widget must not be null.
QString dialogText(QWidget* dialog) {
  QStringList texts;
  for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  return texts.join(u'\n');
}

// An absent label gives an empty string, so a QTRY_COMPARE can keep polling until the text
// appears.
QString emptyText(ScreenFixture& f) {
  auto* label = f.find<QLabel>(u"deliveries-empty"_qs);
  return label ? label->text() : QString();
}

QWidget* card(ScreenFixture& f, const QString& orderId) { return f.find(QStringLiteral("giao:") + orderId); }

// Null means that either the card or the button is missing. A check that a button is absent
// therefore says something only once the card itself is known to be there. A disabled button is
// still returned.
PillButton* cardButton(ScreenFixture& f, const QString& orderId, const char* key) {
  QWidget* c = card(f, orderId);
  return c ? c->findChild<PillButton*>(QString::fromLatin1(key)) : nullptr;
}

// Types into the many-line field as a user does.
bool typeReason(AppTextField* field, const QString& text) {
  // The text goes in as key events, so the field handles it as real typing. Old text is selected
  // and deleted first, which lets a test type a second reason over a refused one. False means
  // there is no field or no many-line editor in it.
  auto* edit = field ? field->findChild<QPlainTextEdit*>() : nullptr;
  if (!edit) return false;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
  return true;
}

// A disabled button would swallow the click and the test would only fail later in some wait, so
// its state is checked first. A failed check returns from this helper alone, and the calling test
// runs on, already marked as failed.
void press(PillButton* button) {
  QVERIFY(button);
  QVERIFY(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Whether the result dialog on top is the one expected.
bool resultShown(ScreenFixture& f, bool success, const QString& message) {
  auto* dialog = dialogOnTop<ResultDialog>(f);
  return dialog && dialog->isSuccess() == success && dialogText(dialog).contains(message);
}

// Waits for the result dialog, then closes it.
bool closeResult(ScreenFixture& f, bool success, const QString& message) {
  if (!QTest::qWaitFor([&] { return resultShown(f, success, message); })) {
    // When the wait runs out, the dialog that did appear is printed, since a bare false would not
    // tell a wrong message from a missing dialog.
    if (auto* dialog = dialogOnTop<ResultDialog>(f))
      qWarning() << "result:" << dialog->isSuccess() << dialogText(dialog);
    return false;
  }
  // No events run between the successful check and this call, so topRoute still returns the dialog
  // that was just matched.
  topRoute(f)->dismiss();
  return true;
}

}  // namespace

// The deliveries screen on the stand-in.
class DeliveriesScreenTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScreenFixture> open(json orders, std::vector<platform::Override> overrides = {}) {
    // English is fixed because the tests compare literal texts. The caller owns the fixture, which
    // goes away with its window at the end of the test.
    auto f = std::make_unique<ScreenFixture>(
        ScreenOptions{.size = {800, 900}, .locale = QLocale(QLocale::English), .overrides = std::move(overrides)});
    // The orders must be in place before the screen opens, so that its first load already finds
    // them.
    f->standIn->state().data()["orders"] = std::move(orders);
    f->go(QStringLiteral("/me/deliveries"));
    return f;
  }

  // Waits until the screen reports the new view, which does not mean that its list has arrived.
  // Callers still wait for a card or for the empty text.
  static void showView(ScreenFixture& f, const char* word) {
    QVERIFY(f.click(QStringLiteral("deliveries-view-") + QString::fromLatin1(word)));
    QTRY_COMPARE(f.find<DeliveriesScreen>(QStringLiteral("deliveries-screen"))->view(), QString::fromLatin1(word));
  }

  // Collects the distinct "view" values of the list requests. Repeated loads of one view fold into
  // one entry, so this tells which views were loaded but not how often.
  static QSet<QString> viewsRequested(ScreenFixture& f) {
    QSet<QString> views;
    for (const devservice::Request& request : f.standIn->requestsTo("GET", u"/stores/store-demo/deliveries"_qs)) {
      views.insert(request.query.queryItemValue(u"view"_qs));
    }
    return views;
  }

  static int requestsTo(ScreenFixture& f, const QString& path) { return f.standIn->requestsTo("POST", path).size(); }

 private Q_SLOTS:
  // Qt Test runs this once before the other slots, so the test certificate authority is trusted
  // before the first fixture is opened.
  void initTestCase() { test::trustTestCa(); }

  void buttonsFollowTheViewAndTheCard() {
    // Three cases: o1 is untaken and must hide the contact it has, o2 is taken but still being
    // prepared, and o3 is taken and ready but has no contact.
    json hiddenWaiting = remoteOrder("o1", 1, "READY", "PAID");
    json preparing = takenBy(remoteOrder("o2", 2, "PREPARING", "PENDING"));
    json noContact = takenBy(remoteOrder("o3", 3, "READY", "PAID"));
    noContact.erase("customer_name");
    noContact.erase("customer_phone");
    // Only the latitude goes. The longitude that stays behind is not enough for a map button.
    noContact.erase("customer_lat");
    auto f = open(json::array({hiddenWaiting, preparing, noContact}));
    QTRY_VERIFY(card(*f, u"o1"_qs));
    // Before the claim the card shows a hint in place of the customer's contact, and there is no
    // call button.
    QVERIFY(card(*f, u"o1"_qs)->findChild<QLabel*>(u"delivery-contact-hint"_qs));
    QVERIFY(!card(*f, u"o1"_qs)->findChild<QLabel*>(u"delivery-contact"_qs));
    QVERIFY(cardButton(*f, u"o1"_qs, "delivery-claim"));
    QVERIFY(!cardButton(*f, u"o1"_qs, "delivery-call"));

    showView(*f, "mine");
    QTRY_VERIFY(card(*f, u"o2"_qs));
    // An order in PREPARING cannot be delivered yet, so that button is shown disabled, but it can
    // already be given back.
    QVERIFY(!cardButton(*f, u"o2"_qs, "delivery-deliver")->isEnabled());
    QVERIFY(cardButton(*f, u"o2"_qs, "delivery-return")->isEnabled());
    QVERIFY(cardButton(*f, u"o2"_qs, "delivery-call"));
    QVERIFY(cardButton(*f, u"o2"_qs, "delivery-map"));
    QVERIFY(cardButton(*f, u"o3"_qs, "delivery-deliver")->isEnabled());
    QVERIFY(!cardButton(*f, u"o3"_qs, "delivery-call"));
    QVERIFY(!cardButton(*f, u"o3"_qs, "delivery-map"));
    QVERIFY(!card(*f, u"o3"_qs)->findChild<QLabel*>(u"delivery-contact"_qs));

    showView(*f, "done_today");
    QTRY_COMPARE(emptyText(*f), u"You have not delivered any order today."_qs);
  }

  void twoQuickTapsSendOneClaim() {
    auto f = open(json::array({remoteOrder("o1", 7, "READY", "PAID")}));
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, "delivery-claim"));
    auto* screen = f->find<DeliveriesScreen>(u"deliveries-screen"_qs);
    // Holding the claim keeps it unanswered for as long as the test needs, so the later tap surely
    // lands while the first claim is under way. The route is given as a pattern with placeholders,
    // not as a concrete path.
    test::HeldRoute held(f->standIn.service(), "POST", u"/stores/:storeId/deliveries/:orderId/claim"_qs);
    press(cardButton(*f, u"o1"_qs, "delivery-claim"));
    // The second tap lands on whatever the card shows at once, then once the claim is under way.
    const auto tapAgain = [&f] {
      QWidget* shown = card(*f, u"o1"_qs);
      if (!shown) return;
      for (PillButton* button : shown->findChildren<PillButton*>(u"delivery-claim"_qs)) {
        if (button->isVisible()) QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
      }
    };
    tapAgain();
    QVERIFY(held.waitForRequest());
    f->settle();
    tapAgain();
    f->settle();
    // One held request after three taps shows that the extra taps were dropped before anything was
    // sent.
    QCOMPARE(held.held(), 1);
    // The service takes the order as it answers.
    for (json& order : f->standIn->state().data()["orders"]) {
      // The reply comes from this test, so the stored order is changed by hand as well. Without
      // this the reload would not find o1 among the orders of the signed-in staff member.
      if (order["id"] != "o1") continue;
      order["delivery_staff_id"] = f->staff()->id.toStdString();
      order["delivery_claimed_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    }
    held.release(Reply::json({{"order_id", "o1"}, {"order_number", 7}}));
    QVERIFY(closeResult(*f, true, u"You took order #7 for delivery."_qs));
    // Counted again after the dialog has closed, in case a dropped tap was merely postponed until
    // the first claim finished.
    QCOMPARE(requestsTo(*f, u"/stores/store-demo/deliveries/o1/claim"_qs), 1);
    // The order has to leave the busy set once its claim is done.
    QTRY_VERIFY(screen->busyOrderIds().isEmpty());
    showView(*f, "mine");
    // The view shows the taken order with its contact once its reload lands.
    QTRY_VERIFY(card(*f, u"o1"_qs) && card(*f, u"o1"_qs)->findChild<QLabel*>(u"delivery-contact"_qs));
  }

  // Success, refusal and an unreadable reply must all lead to a reload. For the last one the
  // screen cannot tell whether the claim went through, so its lists may be out of date.
  void everyClaimOutcomeReloadsTheViews_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << u"taken"_qs << true << u"You took order #7 for delivery."_qs;
    QTest::newRow("refused") << u"refused"_qs << false << u"Lan already took this order."_qs;
    QTest::newRow("a list after the claim")
        << u"list"_qs << false
        << errorMessage(std::make_exception_ptr(JsonFormatError(u"Delivery"_qs, {}, {})), english());
  }
  void everyClaimOutcomeReloadsTheViews() {
    QFETCH(QString, outcome);
    QFETCH(bool, success);
    QFETCH(QString, message);
    auto f = open(json::array({remoteOrder("o1", 7, "READY", "PAID")}));
    if (outcome == u"list"_qs) f->standIn->state().data()["delivery_claim_reply"] = "list";
    if (outcome == u"refused"_qs) {
      // The queued 409 answers the claim in place of the service's usual reply. The name in it
      // must reach the dialog.
      f->standIn->queueReplies(
          "POST", u"/stores/store-demo/deliveries/o1/claim"_qs,
          {Reply::json({{"error", {{"code", "DELIVERY_ALREADY_CLAIMED"}, {"claimed_by_name", "Lan"}}}}, 409)});
    }
    // Each view once, so that all three are held.
    showView(*f, "mine");
    QTRY_VERIFY(f->find(u"deliveries-empty"_qs));
    showView(*f, "done_today");
    // The empty label has the same key in each view, so merely finding it could match the one left
    // from "mine". The text tells the two apart.
    QTRY_COMPARE(emptyText(*f), u"You have not delivered any order today."_qs);
    showView(*f, "waiting");
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, "delivery-claim"));
    // Forgets the three first loads, so that the views counted below were requested because of the
    // claim.
    f->standIn->clearRequests();
    press(cardButton(*f, u"o1"_qs, "delivery-claim"));
    QVERIFY(closeResult(*f, success, message));
    QTRY_COMPARE(viewsRequested(*f), (QSet<QString>{u"waiting"_qs, u"mine"_qs, u"done_today"_qs}));
  }

  // An unpaid order asks for the payment method, a paid one only for a confirmation. The answer
  // column holds the key of the button pressed in that dialog, and cancelling either must send
  // nothing.
  void deliveringAsksHowTheCustomerPaid_data() {
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("sent");  // "-" for nothing sent
    QTest::newRow("unpaid, by transfer") << u"PENDING"_qs << u"collect-method-transfer"_qs << u"TRANSFER"_qs;
    QTest::newRow("unpaid, cancelled") << u"PENDING"_qs << u"collect-method-cancel"_qs << u"-"_qs;
    QTest::newRow("paid, confirmed") << u"PAID"_qs << u"confirm-delivered-yes"_qs << u""_qs;
    QTest::newRow("paid, cancelled") << u"PAID"_qs << u"confirm-delivered-cancel"_qs << u"-"_qs;
  }
  void deliveringAsksHowTheCustomerPaid() {
    QFETCH(QString, payment);
    QFETCH(QString, answer);
    QFETCH(QString, sent);
    // The UTF-8 bytes live until the end of this statement, long enough for the order to copy the
    // text.
    auto f = open(json::array({takenBy(remoteOrder("o1", 7, "READY", payment.toUtf8().constData()))}));
    showView(*f, "mine");
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, "delivery-deliver"));
    press(cardButton(*f, u"o1"_qs, "delivery-deliver"));
    QTRY_VERIFY(topRoute(*f) && topRoute(*f)->surface()->findChild<PillButton*>(answer));
    press(topRoute(*f)->surface()->findChild<PillButton*>(answer));
    const QString path = u"/stores/store-demo/deliveries/o1/deliver"_qs;
    if (sent == u"-"_qs) {
      // The dialog has to be gone and the screen settled before zero requests are counted; an
      // earlier count could miss one that was about to be sent.
      QTRY_VERIFY(!topRoute(*f));
      f->settle();
      QCOMPARE(requestsTo(*f, path), 0);
      return;
    }
    QVERIFY(closeResult(*f, true, u"Order #7 delivered."_qs));
    const QList<devservice::Request> requests = f->standIn->requestsTo("POST", path);
    QCOMPARE(requests.size(), 1);
    // For the paid order the field must be present with an empty text. A missing field would give
    // nullopt, which is not equal to an optional holding "".
    QCOMPARE(requests.first().jsonText("collect"), std::optional<QString>(sent));
  }

  // Each write reloads the views with their lists kept: the cards stay, without the skeleton,
  // until the new list lands.
  void aWriteKeepsTheListShownWhileItReloads_data() {
    // The first key in presses is the button on the card, and further keys are buttons in the
    // dialogs that follow. Returning needs typed text between its steps and is handled apart.
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("presses");
    QTest::newRow("claim") << u"waiting"_qs << QStringList{u"delivery-claim"_qs};
    QTest::newRow("return") << u"mine"_qs << QStringList{u"delivery-return"_qs};
    QTest::newRow("deliver") << u"mine"_qs << QStringList{u"delivery-deliver"_qs, u"confirm-delivered-yes"_qs};
  }
  void aWriteKeepsTheListShownWhileItReloads() {
    QFETCH(QString, view);
    QFETCH(QStringList, presses);
    const bool mine = view == u"mine"_qs;
    json o1 = remoteOrder("o1", 7, "READY", "PAID");
    // A second order that is never touched. Its card is the proof that the list stays while o1 is
    // written.
    json o2 = remoteOrder("o2", 8, "READY", "PAID");
    auto f = open(mine ? json::array({takenBy(o1), takenBy(o2)}) : json::array({o1, o2}));
    if (mine) showView(*f, "mine");
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, presses.first().toLatin1().constData()));
    // The first load has to be over before the list route is held, or the request caught would be
    // that load and not the reload.
    f->settle();
    test::HeldRoute reload(f->standIn.service(), "GET", u"/stores/:storeId/deliveries"_qs);
    press(cardButton(*f, u"o1"_qs, presses.first().toLatin1().constData()));
    if (presses.first() == u"delivery-return"_qs) {
      QTRY_VERIFY(f->find(u"return-delivery-submit"_qs) && f->find(u"return-delivery-submit"_qs)->isVisible());
      QVERIFY(typeReason(f->find<AppTextField>(u"return-delivery-reason"_qs), u"no answer"_qs));
      QVERIFY(f->click(u"return-delivery-submit"_qs));
    }
    // Empty for claim and return. For deliver it holds the single confirmation.
    for (const QString& key : presses.mid(1)) {
      QTRY_VERIFY(topRoute(*f) && topRoute(*f)->surface()->findChild<PillButton*>(key));
      press(topRoute(*f)->surface()->findChild<PillButton*>(key));
    }
    QVERIFY(reload.waitForRequest());
    f->settle();
    // Checked while the reload is still unanswered: the old card is visible and no loading
    // placeholder has taken its place.
    QVERIFY(card(*f, u"o2"_qs) && card(*f, u"o2"_qs)->isVisible());
    QVERIFY(!f->find(u"deliveries-loading"_qs));
    // The reply is empty although o2 still exists in the service, so the empty text can only
    // appear if this new list has replaced the old one.
    reload.release(Reply::json({{"deliveries", json::array()}}));
    QTRY_VERIFY(f->find(u"deliveries-empty"_qs));
  }

  void aBlankReasonIsRefused() {
    auto f = open(json::array({takenBy(remoteOrder("o1", 7, "READY", "PAID"))}));
    showView(*f, "mine");
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, "delivery-return"));
    press(cardButton(*f, u"o1"_qs, "delivery-return"));
    QTRY_VERIFY(f->find(u"return-delivery-submit"_qs) && f->find(u"return-delivery-submit"_qs)->isVisible());
    auto* field = f->find<AppTextField>(u"return-delivery-reason"_qs);
    // Three spaces count as no reason: the error shows in the field and nothing is sent.
    QVERIFY(typeReason(field, u"   "_qs));
    QVERIFY(f->click(u"return-delivery-submit"_qs));
    QTRY_VERIFY(dialogText(field).contains(u"A reason is required."_qs));
    QCOMPARE(requestsTo(*f, u"/stores/store-demo/deliveries/o1/return"_qs), 0);
    QVERIFY(typeReason(field, u"  could not reach  "_qs));
    // No wait and no submit before this check: typing alone must clear the error.
    QVERIFY(!dialogText(field).contains(u"A reason is required."_qs));
    QVERIFY(f->click(u"return-delivery-submit"_qs));
    QVERIFY(closeResult(*f, true, u"Order returned — it is back in the waiting list."_qs));
    const QList<devservice::Request> requests =
        f->standIn->requestsTo("POST", u"/stores/store-demo/deliveries/o1/return"_qs);
    QCOMPARE(requests.size(), 1);
    // The spaces around the text are cut off, so "  could not reach  " is sent as "could not
    // reach".
    QCOMPARE(requests.first().jsonText("reason"), std::optional<QString>(u"could not reach"_qs));
  }

  // An opener can fail by answering false or by throwing. Both must end in the failure dialog with
  // the text of the pressed button.
  void aLinkThatDoesNotOpenShowsTheFailure_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("call, answers false") << u"false"_qs << u"delivery-call"_qs << u"Could not open the phone app."_qs;
    QTest::newRow("map, throws") << u"throws"_qs << u"delivery-map"_qs << u"Could not open the map."_qs;
  }
  void aLinkThatDoesNotOpenShowsTheFailure() {
    QFETCH(QString, opener);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Shared, because the opener is handed to the provider by value: its copies and this test must
    // see the same list.
    auto opened = std::make_shared<QList<QUrl>>();
    const bool throws = opener == u"throws"_qs;
    ExternalUrlOpener open = [opened, throws](const QUrl& url) -> bool {
      // Recorded before the throw, so both kinds of failure leave the address to be checked.
      opened->append(url);
      if (throws) throw std::runtime_error("no handler");
      return false;
    };
    // The local opener hides the member function of the same name, hence this->.
    auto f = this->open(json::array({takenBy(remoteOrder("o1", 7, "READY", "PAID"))}),
                        {externalUrlOpenerProvider.overrideWithValue(open)});
    showView(*f, "mine");
    QTRY_VERIFY(cardButton(*f, u"o1"_qs, button.toLatin1().constData()));
    press(cardButton(*f, u"o1"_qs, button.toLatin1().constData()));
    QVERIFY(closeResult(*f, false, message));
    QCOMPARE(opened->size(), 1);
    if (button == u"delivery-call"_qs) {
      QCOMPARE(opened->first().scheme(), u"tel"_qs);
      QCOMPARE(opened->first().path(), u"0912"_qs);
    } else {
      QVERIFY(opened->first().toString().endsWith(u"query=10.5,106.0"_qs));
    }
  }
};

CORVEL_TEST(DeliveriesDataTest);
CORVEL_TEST(DeliveriesScreenTest);

#include "tst_deliveries.moc"
