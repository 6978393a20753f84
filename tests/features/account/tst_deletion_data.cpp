#include "app/core/config/state_error.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_deletion_request.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/delete_account_errors.h"
#include "app/features/account/delete_account_screen.h"
#include "app/features/account/deletion_request_provider.h"
#include "app/features/account/deletion_request_repository.h"
#include "app/features/account/deletion_request_writes.h"
#include "app/features/account/format_request_time.h"
#include "app/features/account/google_reauth.h"
#include "app/features/account/platform_account_repository.h"
#include "app/features/account/reauth_methods.h"
#include "app/features/account/workplace_count_texts.h"
#include "tests/features/account/deletion_screen_support.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;

namespace deletion_data_test {

// Uses the URL alphabet and drops the trailing "=" signs, which is the form the parts of a JWT
// have. One byte of input gives two characters here, not four.
QString base64Url(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An ID token of three parts whose payload is `payload` as given (not necessarily JSON).
QString idToken(const QByteArray& payload) {
  // The third part is a constant that is not computed from the other two, so the tests expecting
  // an e-mail also settle that reading it does not depend on a matching signature.
  return base64Url(R"({"alg":"RS256"})") + QLatin1Char('.') + base64Url(payload) + QStringLiteral(".c2ln");
}

// The address goes through json's dump, so quotes or backslashes in it are escaped and the payload
// stays valid JSON.
QString idTokenFor(const QString& email) {
  return idToken(QByteArray::fromStdString(json{{"email", email.toStdString()}, {"sub", "1"}}.dump()));
}

}  // namespace deletion_data_test

using namespace deletion_data_test;

// The request model, the wordings and the helpers of the two deletions.
class DeletionModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The rows fix when a reply counts as a request: when pending is true or an id is present. A
  // null field counts as a missing one, so {"pending": null, "id": null} gives no request, just
  // like an empty object.
  void reply_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<bool>("some");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("status");
    QTest::newRow("not pending") << json{{"pending", false}} << false << "" << "";
    QTest::newRow("empty object") << json::object() << false << "" << "";
    QTest::newRow("pending null, id null") << json{{"pending", nullptr}, {"id", nullptr}} << false << "" << "";
    // With pending true alone, the request exists with an empty id and the status falls back to
    // PENDING. Callers therefore can't take a filled id for granted.
    QTest::newRow("pending without id") << json{{"pending", true}} << true << "" << "PENDING";
    // The id outweighs pending being false. That is how a decided request, here REJECTED, still
    // reaches the caller once it is no longer pending.
    QTest::newRow("an id without pending")
        << json{{"pending", false}, {"id", "dr-1"}, {"status", "REJECTED"}} << true << "dr-1" << "REJECTED";
    QTest::newRow("status null is pending") << json{{"id", "dr-2"}, {"status", nullptr}} << true << "dr-2"
                                            << "PENDING";
    // A status the model has no getter for is passed through as it came. Replacing it by PENDING
    // would show a request as open when the service says something else.
    QTest::newRow("unknown status kept") << json{{"id", "dr-3"}, {"status", "ON_HOLD"}} << true << "dr-3"
                                         << "ON_HOLD";
  }
  void reply() {
    QFETCH(json, body);
    QFETCH(bool, some);
    QFETCH(QString, id);
    QFETCH(QString, status);
    const std::optional<AccountDeletionRequest> request = parseDeletionRequestReply(body);
    QCOMPARE(request.has_value(), some);
    // Ends the row before the empty optional is dereferenced. The id and status columns of such
    // rows are not compared.
    if (!request) return;
    QCOMPARE(request->id, id);
    QCOMPARE(request->status, status);
  }

  // The counterpart of the null rows above: a field that is present with the wrong JSON type is an
  // error and not a missing value. The error has to name the model and the key, so each row lists
  // the key at fault.
  void replyWrongKindsFail_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("key");
    // The text "true" is not converted to a boolean; reading it leniently would hide a change in
    // the reply's format.
    QTest::newRow("pending as text") << json{{"pending", "true"}} << "pending";
    QTest::newRow("id as number") << json{{"id", 7}} << "id";
    QTest::newRow("note as number") << json{{"pending", true}, {"note", 1}} << "note";
    QTest::newRow("created_at as list") << json{{"id", "x"}, {"created_at", json::array()}} << "created_at";
  }
  void replyWrongKindsFail() {
    QFETCH(json, body);
    QFETCH(QString, key);
    // The parse call is wrapped in a lambda so that it throws inside the checker, which can then
    // compare the exception's details.
    verifyFormatError([&] { return parseDeletionRequestReply(body); }, QStringLiteral("AccountDeletionRequest"), key);
  }

  void getters_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("flags");  // pending, approved, rejected, withdrawn, closed
    QTest::newRow("pending") << "PENDING" << "10000";
    QTest::newRow("approved") << "APPROVED" << "01000";
    // Closed is derived, not a status of its own: it is set for REJECTED and WITHDRAWN. So "00101"
    // reads as rejected plus closed, while APPROVED gives "01000" and is not closed.
    QTest::newRow("rejected") << "REJECTED" << "00101";
    QTest::newRow("withdrawn") << "WITHDRAWN" << "00011";
    // Statuses are compared with their case, so "pending" sets none of the five flags.
    QTest::newRow("lower case is none") << "pending" << "00000";
  }
  void getters() {
    QFETCH(QString, status);
    QFETCH(QString, flags);
    AccountDeletionRequest request;
    request.status = status;
    // Each bool is promoted to an integer and printed as 0 or 1. Joining them means a failure
    // shows all five flags at once, where separate checks would stop at the first wrong one.
    const QString got = QString::number(request.isPending()) + QString::number(request.isApproved()) +
                        QString::number(request.isRejected()) + QString::number(request.isWithdrawn()) +
                        QString::number(request.isClosed());
    QCOMPARE(got, flags);
  }

  void requestTime_data() {
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("shown");
    // The shown time is in the machine's own zone, so the expected text for the UTC row is
    // computed from this instant. At UTC+7 it would be 03/02/2026 16:15; a fixed text would fail
    // on machines in other zones.
    const QDateTime instant(QDate(2026, 2, 3), QTime(9, 15), Qt::UTC);
    QTest::newRow("empty") << "" << "";
    QTest::newRow("utc") << "2026-02-03T09:15:00Z" << instant.toLocalTime().toString("dd/MM/yyyy HH:mm");
    // Without a zone mark the time is taken as local and is not shifted, so here the expected text
    // can be written out.
    QTest::newRow("local without zone") << "2026-02-03T09:15:00" << "03/02/2026 09:15";
    QTest::newRow("unparsable") << "yesterday" << "";
    // February has no 30th day. The date must give an empty text and not roll over to 2 March.
    QTest::newRow("impossible date") << "2026-02-30T09:15:00Z" << "";
  }
  void requestTime() {
    QFETCH(QString, iso);
    QFETCH(QString, shown);
    QCOMPARE(formatRequestTime(iso), shown);
  }

  // Three wordings depend on the count: none, exactly one, and several. The number itself appears
  // from one workplace upwards, and the bar and the dialog must switch form at the same counts.
  void workplaceWordings_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("none") << 0 << "You have not joined a store yet, so this ends no workplaces."
                          << "Your login will be permanently deleted. No one approves it and it cannot be undone.";
    QTest::newRow("one") << 1 << "This ends your 1 workplace — the only one you have."
                         << "Ends your 1 workplace and permanently deletes your login. No one approves it and it "
                            "cannot be undone.";
    QTest::newRow("three") << 3 << "This ends all 3 of your workplaces, not just the store you have open."
                           << "Ends all 3 of your workplaces and permanently deletes your login. No one approves it "
                              "and it cannot be undone.";
  }
  void workplaceWordings() {
    QFETCH(int, count);
    QFETCH(QString, bar);
    QFETCH(QString, dialog);
    QCOMPARE(workplaceCountBarText(count, AppLocalizationsEn()), bar);
    QCOMPARE(deleteAccountConfirmBody(count, AppLocalizationsEn()), dialog);
    // For Vietnamese just the number is looked for, and from two workplaces up, so translators can
    // change the sentence without breaking this test.
    QVERIFY(workplaceCountBarText(count, AppLocalizationsVi()).contains(count >= 2 ? QString::number(count) : ""));
  }

  // Two lists are derived from what the server names. The available one keeps the methods the app
  // knows, and the offered one is narrower still. QCOMPARE on lists also compares the order.
  void methods_data() {
    QTest::addColumn<QStringList>("server");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("password and google") << QStringList{"google", "password"} << QStringList{"google", "password"}
                                         << QStringList{"google", "password"};
    // Apple is a known method but is not offered, so an account with nothing else has an empty
    // offered list although its available list is not empty. Code that picks a button has to use
    // the offered list.
    QTest::newRow("only apple") << QStringList{"apple"} << QStringList{"apple"} << QStringList();
    // Names are matched with their case: "Password" is dropped along with the unknown "passkey",
    // and "password" stays.
    QTest::newRow("unknown ignored") << QStringList{"passkey", "password", "Password"} << QStringList{"password"}
                                     << QStringList{"password"};
    QTest::newRow("empty") << QStringList() << QStringList() << QStringList();
  }
  void methods() {
    QFETCH(QStringList, server);
    QFETCH(QStringList, available);
    QFETCH(QStringList, offered);
    PlatformAccount account;
    account.reauthMethods = server;
    QCOMPARE(availableReauthMethods(account), available);
    QCOMPARE(offeredReauthMethods(account), offered);
  }

  // The address is returned exactly as written in the token, capitals included; lower-casing is
  // left to the comparison in checkGoogleAccount. A token that can't be read gives an empty text
  // and does not throw.
  void emailFromToken_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("email");
    QTest::newRow("an e-mail") << idTokenFor("An@Example.vn") << "An@Example.vn";
    QTest::newRow("padded base64url") << base64Url("{}").left(1) + "." +
                                             QString::fromLatin1(QByteArray(R"({"email":"a@b.vn"})").toBase64(
                                                 QByteArray::Base64UrlEncoding)) +
                                             ".s"
                                      << "a@b.vn";
    // The second part holds a readable address, yet the result is empty: the number of parts must
    // be exactly three. The next row checks the same rule from the other side with four.
    QTest::newRow("two parts") << "aGVhZA." + base64Url(R"({"email":"a@b.vn"})") << "";
    QTest::newRow("four parts") << idTokenFor("a@b.vn") + ".x" << "";
    QTest::newRow("bad base64url") << "aGVhZA.!!!!.s" << "";
    // The byte C3 announces a two-byte character, but 28 is not a continuation byte. Such a
    // payload must be refused as a whole, not repaired with a replacement character inside the
    // address.
    QTest::newRow("malformed UTF-8") << idToken("{\"email\":\"a\xC3\x28@b.vn\"}") << "";
    QTest::newRow("not JSON") << idToken("email=a@b.vn") << "";
    // This is valid JSON, but a list has no email key to look up, so the payload's type must be
    // checked before reading the field.
    QTest::newRow("a list payload") << idToken(R"(["a@b.vn"])") << "";
    QTest::newRow("email not a text") << idToken(R"({"email":1})") << "";
  }
  void emailFromToken() {
    QFETCH(QString, token);
    QFETCH(QString, email);
    QCOMPARE(emailFromIdToken(token), email);
  }

  void googleAccount_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("signIn");
    QTest::addColumn<QString>("mismatch");  // empty: none; else picked|expected
    QTest::newRow("same") << idTokenFor("demo@corvel.vn") << "demo@corvel.vn" << "";
    QTest::newRow("case and spaces") << idTokenFor(" Demo@Corvel.VN ") << "demo@corvel.vn  " << "";
    QTest::newRow("another account") << idTokenFor("Other@Gmail.com") << " Demo@Corvel.vn"
                                     << "other@gmail.com|demo@corvel.vn";
    // With no sign-in address there is nothing to compare with, so no mismatch is reported. The
    // unreadable tokens below are treated the same way: a mismatch needs two known addresses that
    // differ.
    QTest::newRow("no sign-in e-mail") << idTokenFor("other@gmail.com") << "" << "";
    QTest::newRow("two parts") << "aGVhZA." + base64Url(R"({"email":"x@y.vn"})") << "demo@corvel.vn" << "";
    QTest::newRow("bad base64url") << "aGVhZA.***.s" << "demo@corvel.vn" << "";
    QTest::newRow("malformed UTF-8") << idToken("{\"email\":\"\xFF@y.vn\"}") << "demo@corvel.vn" << "";
  }
  void googleAccount() {
    QFETCH(QString, token);
    QFETCH(QString, signIn);
    QFETCH(QString, mismatch);
    const std::optional<GoogleAccountMismatch> found = checkGoogleAccount(token, signIn);
    // Flattens the optional into one text so that a row can state both addresses, or their
    // absence, in a single column.
    QCOMPARE(found ? found->picked() + "|" + found->expected() : QString(), mismatch);
  }

  void googleErrorTexts_data() {
    // An index into the errors array of the test function, as exceptions can't be put in the table
    // easily. The rows and that array have to keep the same order.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("mismatch") << 0
                              << "You picked the Google account other@gmail.com, which is not your sign-in email "
                                 "demo@corvel.vn. Press the Google button again and pick demo@corvel.vn.";
    QTest::newRow("no id_token") << 1
                                 << "Google did not send back a verification token. Try again; if it keeps failing, "
                                    "use your password.";
    // This error and the one before are both StateError, so the type can't tell them apart; the
    // message decides. One that speaks of a missing id_token gets its own advice, while the rest
    // share the general text.
    QTest::newRow("another state error") << 2 << "Google verification didn't complete. Try again, or use your password.";
    QTest::newRow("anything else") << 3 << "Google verification didn't complete. Try again, or use your password.";
  }
  void googleErrorTexts() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The errors are kept as exception_ptr because the function under test takes one and has to
    // find out the type itself, including types it does not know, such as the runtime_error.
    const std::exception_ptr errors[] = {
        std::make_exception_ptr(GoogleAccountMismatch(QStringLiteral("other@gmail.com"), QStringLiteral("demo@corvel.vn"))),
        std::make_exception_ptr(StateError(QStringLiteral("the reply has no id_token"))),
        std::make_exception_ptr(StateError(QStringLiteral("the page closed"))),
        std::make_exception_ptr(std::runtime_error("boom")),
    };
    QCOMPARE(googleReauthErrorText(errors[kind], AppLocalizationsEn()), text);
  }

  void rejectedTexts_data() {
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("session") << std::optional<QString>("UNAUTHORIZED") << "Your session has expired. Please sign in again.";
    QTest::newRow("password") << std::optional<QString>("REAUTH_WRONG_PASSWORD")
                              << "That password is not correct. Check it and try again.";
    QTest::newRow("identity") << std::optional<QString>("REAUTH_IDENTITY_MISMATCH")
                              << "The Google account you just chose is not this account.";
    QTest::newRow("other") << std::optional<QString>("TOKEN_EXPIRED") << "Could not confirm. Check and try again.";
    // A refusal without a code gets the same text as one with an unfamiliar code, so the user
    // always has something to read.
    QTest::newRow("none") << std::optional<QString>() << "Could not confirm. Check and try again.";
  }
  void rejectedTexts() {
    QFETCH(std::optional<QString>, code);
    QFETCH(QString, text);
    QCOMPARE(reauthRejectedText(code, AppLocalizationsEn()), text);
  }

  void backRoute() {
    QCOMPARE(deleteAccountBackRoute(true), QStringLiteral("/me/profile"));
    QCOMPARE(deleteAccountBackRoute(false), QStringLiteral("/no-store"));
  }
};

// The repositories of the two deletions against the stand-in.
class DeletionRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  std::shared_ptr<DeletionRequestRepository> requests() { return fx->container->read(deletionRequestRepositoryProvider); }
  std::shared_ptr<PlatformAccountRepository> accounts() { return fx->container->read(platformAccountRepositoryProvider); }
  void setRequests(json requests) { fx->service().state().data()["deletion_requests"] = std::move(requests); }

 private Q_SLOTS:
  // Three different replies all mean "no request": a 404, a body that is not an object, and an
  // object with pending false. The list row contains a pending request, yet it is not searched.
  void fetchReadsTheReply_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("some");
    QTest::newRow("404") << Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("none")) << false;
    QTest::newRow("a list") << Reply::json(json::array({json{{"pending", true}}})) << false;
    QTest::newRow("null") << Reply::json(nullptr) << false;
    QTest::newRow("not pending") << Reply::json(json{{"pending", false}}) << false;
    QTest::newRow("pending") << Reply::json(json{{"pending", true}}) << true;
  }
  void fetchReadsTheReply() {
    QFETCH(Reply, reply);
    QFETCH(bool, some);
    fx->service().queueReplies("GET", QStringLiteral("/me/account/deletion-request"), {reply});
    QCOMPARE(runTask(requests()->fetch()).has_value(), some);
  }

  // The 404 is the exception, not the rule: another failing status must reach the caller as
  // HttpError, or a broken call would look like an account without a request.
  void fetchPassesOtherFailuresOn() {
    fx->service().queueReplies("GET", QStringLiteral("/me/account/deletion-request"),
                               {Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(requests()->fetch()));
  }

  // One request is followed through its life, and the order matters: nothing, sent, refused a
  // second time, withdrawn, and then refused a second withdrawal because none is pending any more.
  void sendThenWithdrawAgainstTheStandIn() {
    setRequests(json::array());
    QVERIFY(!runTask(requests()->fetch()));
    const AccountDeletionRequest sent = runTask(requests()->send(QString()));
    QVERIFY(sent.isPending());
    QVERIFY(!sent.id.isEmpty());
    const QList<devservice::Request> posts = fx->service().requestsTo("POST", QStringLiteral("/me/account/deletion-request"));
    QCOMPARE(posts.size(), 1);
    // An empty reason is sent as an empty text and not left out. The outer parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    QCOMPARE(posts.at(0).json(), (json{{"reason", ""}}));
    const std::optional<AccountDeletionRequest> pending = runTask(requests()->fetch());
    QVERIFY(pending && pending->isPending());
    QCOMPARE(pending->id, sent.id);
    QVERIFY(!formatRequestTime(pending->createdAt).isEmpty());
    QVERIFY_THROWS_EXCEPTION(DeletionRequestPendingException, runTask(requests()->send(QStringLiteral("again"))));
    runTask(requests()->withdraw());
    const std::optional<AccountDeletionRequest> withdrawn = runTask(requests()->fetch());
    // A withdrawn request is still returned by fetch, with its status changed. Having a value is
    // therefore not the same as being pending.
    QVERIFY(withdrawn && withdrawn->isWithdrawn());
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(requests()->withdraw()));
  }

  // For a 409 the code decides between the two conflicts, and a 409 without a code is read as
  // "already pending". Other failing statuses stay HttpError.
  void sendMapsTheConflicts_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<int>("thrown");  // 0 no store, 1 pending, 2 HttpError, 3 none
    QTest::newRow("no store") << Reply::error(409, QStringLiteral("NO_STORE_TO_DECIDE"), QStringLiteral("x")) << 0;
    QTest::newRow("pending") << Reply::error(409, QStringLiteral("DELETION_REQUEST_PENDING"), QStringLiteral("x")) << 1;
    QTest::newRow("409 without a code") << Reply::json(json::object(), 409) << 1;
    QTest::newRow("400") << Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("x")) << 2;
    // A success whose body is not an object still counts as sent: the result is a pending request
    // with an empty id, as the test function checks for this row.
    QTest::newRow("a text reply") << Reply::json("ok", 201) << 3;
  }
  void sendMapsTheConflicts() {
    QFETCH(Reply, reply);
    QFETCH(int, thrown);
    fx->service().queueReplies("POST", QStringLiteral("/me/account/deletion-request"), {reply});
    int got = -1;
    // The specific exceptions are caught ahead of HttpError, so the number recorded stays right
    // even if one of them is derived from it.
    try {
      const AccountDeletionRequest request = runTask(requests()->send(QStringLiteral("x")));
      got = 3;
      QVERIFY(request.isPending());
      QVERIFY(request.id.isEmpty());
    } catch (const NoStoreToDecideException&) {
      got = 0;
    } catch (const DeletionRequestPendingException&) {
      got = 1;
    } catch (const platform::http::HttpError&) {
      got = 2;
    }
    QCOMPARE(got, thrown);
  }

  void sendWithoutAStoreIsRefusedByTheStandIn() {
    for (json& staff : fx->service().state().data()["staff"]) {
      if (staff.value("id", "") == "staff-demo") staff["store_id"] = "";
    }
    QVERIFY_THROWS_EXCEPTION(NoStoreToDecideException, runTask(requests()->send(QStringLiteral("x"))));
  }

  void writesReloadTheRequestAlsoAfterAFailure() {
    setRequests(json::array());
    // The subscription is held until the test ends, so the provider stays in use while the writes
    // below ask for a reload.
    auto watch = fx->container->listen(deletionRequestProvider, [](const auto&, const auto&) {});
    QVERIFY(!runTask(fx->container->future(deletionRequestProvider)));
    const QString path = QStringLiteral("/me/account/deletion-request");
    // Counted after the first load has finished, so that the one extra GET expected below can be
    // put down to the failed write.
    const int before = int(fx->service().requestsTo("GET", path).size());
    fx->service().queueReplies("POST", path, {Reply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("x"))});
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(postDeletionRequest(fx->container.get(), QStringLiteral("x"))));
    // The reload may still be under way when the write's error arrives, so the count is polled
    // while the event loop runs. A plain comparison could run too early.
    QTRY_COMPARE(int(fx->service().requestsTo("GET", path).size()), before + 1);
    runTask(postDeletionRequest(fx->container.get(), QStringLiteral("x")));
    // Checks the provider's state before reading its value, since the reload may not have finished
    // yet, and then waits until that value holds a request.
    QTRY_VERIFY(fx->container->read(deletionRequestProvider).hasValue() &&
                fx->container->read(deletionRequestProvider).value().has_value());
  }

  // Apart from 401, a refusal is recognised by its status and code together. 403 with
  // REAUTH_METHOD_NOT_ALLOWED is "not allowed", but the same code with 503 stays a plain
  // HttpError. A 401 is a rejection whatever its code, even with none.
  void deleteAccountMapsTheRefusals_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("thrown");
    const auto error = [](int status, const char* code) {
      return Reply::error(status, QString::fromLatin1(code), QStringLiteral("x"));
    };
    QTest::newRow("401 wrong password") << error(401, "REAUTH_WRONG_PASSWORD") << "rejected:REAUTH_WRONG_PASSWORD";
    QTest::newRow("401 no code") << Reply::json(json::object(), 401) << "rejected:";
    QTest::newRow("401 unauthorized") << error(401, "UNAUTHORIZED") << "rejected:UNAUTHORIZED";
    QTest::newRow("503 disabled") << error(503, "REAUTH_PROVIDER_DISABLED") << "disabled";
    QTest::newRow("503 without the code") << Reply::json(json::object(), 503) << "http:503";
    QTest::newRow("403 not allowed") << error(403, "REAUTH_METHOD_NOT_ALLOWED") << "not allowed";
    QTest::newRow("403 another code") << error(403, "FORBIDDEN") << "http:403";
    QTest::newRow("409 no identity") << error(409, "NO_PLATFORM_IDENTITY") << "no identity";
    QTest::newRow("409 owner") << error(409, "OWNER_MUST_HANDLE_STORE") << "owner";
    QTest::newRow("409 another code") << error(409, "CONFLICT") << "http:409";
    QTest::newRow("503 with the 403 code") << error(503, "REAUTH_METHOD_NOT_ALLOWED") << "http:503";
  }
  void deleteAccountMapsTheRefusals() {
    QFETCH(Reply, reply);
    QFETCH(QString, thrown);
    fx->service().queueReplies("DELETE", QStringLiteral("/me/account"), {reply});
    QString got;
    try {
      runTask(accounts()->deleteAccount(QStringLiteral("password"), QStringLiteral("secret")));
      got = QStringLiteral("none");
    } catch (const ReauthRejectedException& rejected) {
      // A missing code becomes an empty text, so the 401 without a code reads "rejected:" and is
      // told apart from both a named code and "none".
      got = QStringLiteral("rejected:") + rejected.code().value_or(QString());
    } catch (const ReauthProviderDisabledException&) {
      got = QStringLiteral("disabled");
    } catch (const ReauthMethodNotAllowedException&) {
      got = QStringLiteral("not allowed");
    } catch (const NoPlatformIdentityException&) {
      got = QStringLiteral("no identity");
    } catch (const OwnerMustHandleStoreException&) {
      got = QStringLiteral("owner");
    } catch (const platform::http::HttpError& error) {
      got = QStringLiteral("http:") + QString::number(error.status());
    }
    QCOMPARE(got, thrown);
    // The 401 reached the repository without a token refresh in between.
    QCOMPARE(fx->service().requestsTo("POST", QStringLiteral("/auth/refresh")).size(), 0);
  }

  void deleteAccountAgainstTheStandIn_data() {
    QTest::addColumn<json>("account");  // the seed's platform account entry
    QTest::addColumn<json>("paused");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("thrown");  // empty: deleted
    const json base{{"person_id", "person-demo"}, {"reauth_methods", {"password"}}, {"has_identity", true}};
    json owner = base;
    owner["sole_owner_of_active_store"] = true;
    json noIdentity = base;
    noIdentity["has_identity"] = false;
    json google = base;
    // A braced list of two plain strings becomes a JSON array; nlohmann makes an object just when
    // each element is itself a pair that starts with a string, as in base above.
    google["reauth_methods"] = {"password", "google"};
    QTest::newRow("wrong password") << base << json::array() << "password" << "nope" << "REAUTH_WRONG_PASSWORD";
    // The empty password is not stopped in the app: it is sent and refused by the service, which
    // the check for one DELETE request confirms.
    QTest::newRow("empty password") << base << json::array() << "password" << "" << "REAUTH_WRONG_PASSWORD";
    // The token is the one that succeeds in the last row. The refusal comes from the account's own
    // list of methods, which holds just the password.
    QTest::newRow("google not the account's") << base << json::array() << "google" << "seed-google-id-token"
                                              << "not allowed";
    QTest::newRow("google of another person") << google << json::array() << "google" << "other-token"
                                              << "REAUTH_IDENTITY_MISMATCH";
    // Pausing is set for the whole system, so it blocks Google even though this account allows it
    // and the token is right.
    QTest::newRow("google paused") << google << json::array({"google"}) << "google" << "seed-google-id-token"
                                   << "disabled";
    QTest::newRow("no identity") << noIdentity << json::array() << "password" << "corvel123" << "no identity";
    QTest::newRow("sole owner") << owner << json::array() << "password" << "corvel123" << "owner";
    QTest::newRow("password") << base << json::array() << "password" << "corvel123" << "";
    QTest::newRow("google") << google << json::array() << "google" << "seed-google-id-token" << "";
  }
  void deleteAccountAgainstTheStandIn() {
    QFETCH(json, account);
    QFETCH(json, paused);
    QFETCH(QString, method);
    QFETCH(QString, secret);
    QFETCH(QString, thrown);
    json& data = fx->service().state().data();
    data["platform_accounts"] = json::array({account});
    data["system"]["reauth_paused"] = paused;
    // Stays empty when nothing is thrown, which is how the table marks a deletion. HttpError has
    // no handler here, so a refusal the repository fails to map can't pass for one of the expected
    // outcomes.
    QString got;
    try {
      runTask(accounts()->deleteAccount(method, secret));
    } catch (const ReauthRejectedException& rejected) {
      // The "?" keeps a rejection without a code from looking like a successful deletion, which is
      // the empty text.
      got = rejected.code().value_or(QStringLiteral("?"));
    } catch (const ReauthProviderDisabledException&) {
      got = QStringLiteral("disabled");
    } catch (const ReauthMethodNotAllowedException&) {
      got = QStringLiteral("not allowed");
    } catch (const NoPlatformIdentityException&) {
      got = QStringLiteral("no identity");
    } catch (const OwnerMustHandleStoreException&) {
      got = QStringLiteral("owner");
    }
    QCOMPARE(got, thrown);
    const QList<devservice::Request> sent = fx->service().requestsTo("DELETE", QStringLiteral("/me/account"));
    // Holds for refusals too: one attempt sends one DELETE, with no repeat after a 401.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).json(), (json{{"reauth_method", method.toStdString()}, {"reauth_secret", secret.toStdString()}}));
    // Once deleted, the person's tokens open nothing and the account is gone.
    const bool deleted = thrown.isEmpty();
    // Compares two booleans, so it checks both directions: the staff entry must be gone after a
    // deletion and must still be there after a refusal.
    QCOMPARE(fx->service().state().staffByEmail(QStringLiteral("demo@corvel.vn")) == nullptr, deleted);
    if (deleted) {
      QVERIFY_THROWS_EXCEPTION(platform::http::HttpError, runTask(accounts()->fetch()));
    } else {
      QVERIFY(runTask(accounts()->fetch()).workplaceCount >= 1);
    }
  }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output is included at the end, where
// the class definitions it needs are already complete.
CORVEL_TEST(DeletionModelsTest);
CORVEL_TEST(DeletionRepositoryTest);

#include "tst_deletion_data.moc"
