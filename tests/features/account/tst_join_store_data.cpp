#include "app/auth/invite_preview.h"
#include "app/auth/join_store_result.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/invite_error_message.h"
#include "app/features/account/invite_preview_dialog.h"
#include "app/features/account/no_identity_exception.h"
#include "app/features/account/pay_rate_text.h"
#include "app/features/account/platform_account_repository.h"
#include "app/features/account/store_initials.h"
#include "app/features/account/workplace_list.h"
#include "app/features/account/workplace_tile.h"
#include "platform/http/http_error.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <optional>
#include <stdexcept>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;

namespace join_data_test {

// Both languages are constructed directly, so the expected texts do not depend on the locale of
// the machine or the app.
const AppLocalizationsVi vi;
const AppLocalizationsEn en;

// A failed request whose reply carries the body (raw text when it is not JSON).
std::exception_ptr replyFailure(int status, const QByteArray& body) {
  // The same request goes into the response and into the error, and the body passes through
  // `decodeBody`, so a body that is not JSON, such as "oops", can be used as well.
  platform::http::HttpRequest request;
  request.method = "POST";
  request.path = QStringLiteral("/me/join-store");
  platform::http::HttpResponse response{status, {}, platform::http::decodeBody(body), request};
  // Wrapped without being thrown: `inviteErrorMessage` takes an exception pointer, so a test can
  // hand it a failure directly.
  return std::make_exception_ptr(
      platform::http::HttpError(platform::http::HttpErrorType::badReply, request, QStringLiteral("refused"), response));
}

}  // namespace join_data_test

using namespace join_data_test;

// The rules of the invite, the join and the workplaces list, as pure functions of their input.
class JoinStoreRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The rows describe one rule: drop leading words that only name the kind of shop, then take the
  // first character of up to two remaining words, in capitals.
  void storeInitialsOfNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // "Cà Phê" is dropped as a pair, which leaves "Sữa Đá" and so SĐ.
    QTest::newRow("two-word prefix skipped") << QStringLiteral("Cà Phê Sữa Đá") << QStringLiteral("SĐ");
    // "Quán" goes, but "Nhà Hàng" stays although it is a prefix too, since dropping it would leave
    // no word to take initials from.
    QTest::newRow("prefix kept when nothing follows it") << QStringLiteral("Quán Nhà Hàng") << QStringLiteral("NH");
    QTest::newRow("one prefix word alone") << QStringLiteral("Bếp") << QStringLiteral("B");
    // "Coffee" counts as a normal word here because it does not stand at the front.
    QTest::newRow("digits come first") << QStringLiteral("123 Coffee") << QStringLiteral("1C");
    QTest::newRow("two-word prefix alone") << QStringLiteral("Nhà hàng") << QStringLiteral("NH");
    // After "cafe" one word is left, and a number gives its first digit only: 37 becomes 3.
    QTest::newRow("a number after the prefix") << QStringLiteral("cafe 37") << QStringLiteral("3");
    QTest::newRow("milk tea") << QStringLiteral("Trà Sữa") << QStringLiteral("TS");
    QTest::newRow("marked capitals") << QStringLiteral("Ăn Vặt") << QStringLiteral("ĂV");
    // A name without any visible character still gets a sign, so the result is not empty.
    QTest::newRow("spaces only") << QStringLiteral("  \t ") << QStringLiteral("?");
    // A word made of symbols is passed over while there are words with letters: "&" is skipped and
    // "Bún Bò" gives BB.
    QTest::newRow("symbols are not meaningful") << QStringLiteral("& Bún Bò") << QStringLiteral("BB");
    QTest::newRow("only symbols are kept all") << QStringLiteral("★ ☕") << QStringLiteral("★☕");
    // The first letter is an e followed by a separate combining accent. Both code points must be
    // taken together, so the result is two visible characters but three code units.
    QTest::newRow("decomposed mark stays with its letter")
        << QStringLiteral("e\u0301 Lan") << QStringLiteral("E\u0301L");
    // The prefix is recognised without its accents and in lower case; "Moc" is the one word left.
    QTest::newRow("unaccented prefix") << QStringLiteral("ca phe Moc") << QStringLiteral("M");
  }
  void storeInitialsOfNames() {
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(storeInitials(name), initials);
  }

  // A rate text is built from up to three parts: the amount, the unit for the salary mode, and a
  // remark when the rate comes from the position.
  void payRate_data() {
    QTest::addColumn<json>("preview");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("vietnamese");
    // The mode alone is not enough: without a rate the text tells the reader to ask the shop.
    QTest::newRow("no rate") << json{{"salary_mode", "HOUR"}}
                             << QStringLiteral("The shop has not set a rate — ask them before accepting")
                             << QStringLiteral("Quán chưa đặt mức — hỏi lại quán trước khi đồng ý");
    // Zero is a rate that has been set, so it must not fall into the "no rate" case above.
    QTest::newRow("a rate of 0 is set") << json{{"salary_rate", 0}, {"salary_mode", "DAY"}}
                                        << QStringLiteral("0 per work day") << QStringLiteral("0 mỗi ngày công");
    // The fraction is cut off and not rounded, so 25000.9 gives 25.000. The dot separates
    // thousands in the English text as well.
    QTest::newRow("the position's hourly rate")
        << json{{"salary_rate", 25000.9}, {"salary_mode", "HOUR"}, {"salary_from_position", true}}
        << QStringLiteral("25.000 per hour (the position's rate)")
        << QStringLiteral("25.000 mỗi giờ (theo mức của vị trí)");
    // The amount is still shown when the mode is unknown; only the unit is left out.
    QTest::newRow("an unknown mode has no unit") << json{{"salary_rate", 7000000}, {"salary_mode", "WEEK"}}
                                                 << QStringLiteral("7.000.000") << QStringLiteral("7.000.000");
    QTest::newRow("per shift") << json{{"salary_rate", 300000}, {"salary_mode", "SHIFT"}}
                               << QStringLiteral("300.000 per shift") << QStringLiteral("300.000 mỗi ca");
  }
  void payRate() {
    QFETCH(json, preview);
    QFETCH(QString, english);
    QFETCH(QString, vietnamese);
    // One parsed preview serves both languages, so a difference between the two texts can come
    // only from the localization.
    const InvitePreview read = InvitePreview::fromJson(preview);
    QCOMPARE(payRateText(read, en), english);
    QCOMPARE(payRateText(read, vi), vietnamese);
    // The monthly unit is asked for directly because no row of the table uses MONTH.
    QCOMPARE(payUnitLabel(QStringLiteral("MONTH"), en), QStringLiteral("per month"));
  }

  void featuresCount() {
    // Zero has a sentence of its own in place of a count.
    QCOMPARE(inviteFeaturesText(0, en), QStringLiteral("No features enabled yet"));
    QCOMPARE(inviteFeaturesText(1, en), QStringLiteral("1 features in this shop"));
    QCOMPARE(inviteFeaturesText(3, vi), QStringLiteral("3 chức năng trong quán"));
  }

  // The rows fix an order of choice: a listed code gets the app's own sentence, otherwise the text
  // in `error` is shown, or `error.message` when `error` is an object, and in the end the
  // connection sentence.
  void inviteErrors_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");  // empty: a failure without a reply
    QTest::addColumn<QString>("english");
    // Every body made here also carries the message "server words". A row would fail if that
    // message were shown in place of the app's sentence for the code.
    const auto codeBody = [](const char* code) -> QByteArray {
      return QByteArray("{\"error\":{\"code\":\"") + code + "\",\"message\":\"server words\"}}";
    };
    QTest::newRow("not found") << 404 << codeBody("INVITE_NOT_FOUND")
                               << "That code does not work. Check it again, or ask the restaurant for a new one.";
    QTest::newRow("used") << 409 << codeBody("INVITE_ALREADY_USED")
                          << "This code has already been used. If it was not you, tell your manager now and ask for "
                             "a new code.";
    QTest::newRow("revoked") << 409 << codeBody("INVITE_REVOKED")
                             << "The restaurant revoked this code. Ask your manager for another one.";
    QTest::newRow("expired") << 410 << codeBody("INVITE_EXPIRED")
                             << "This code has expired. Ask the restaurant for a new one.";
    QTest::newRow("already in store") << 409 << codeBody("ALREADY_IN_STORE")
                                      << "Your account already belongs to a restaurant.";
    // The join itself has gone through in this case, so the text sends the user to sign in and
    // warns against scanning again.
    QTest::newRow("token stale") << 409 << codeBody("JOINED_BUT_TOKEN_STALE")
                                 << "You have joined the restaurant, but your session needs a refresh. Please sign "
                                    "in again — do not scan the code again.";
    // The code is not used up by this refusal, and the sentence has to say so: the same code works
    // once the plan allows more staff.
    QTest::newRow("staff limit") << 409 << codeBody("STORE_STAFF_LIMIT")
                                 << "The restaurant has reached the staff limit of its current plan. Ask the owner "
                                    "to upgrade, then scan the same code again — your code is still valid.";
    QTest::newRow("plan inactive") << 409 << codeBody("STORE_PLAN_INACTIVE")
                                   << "The restaurant has no active service plan. Ask the owner to check their "
                                      "subscription.";
    QTest::newRow("phone required") << 409 << codeBody("PHONE_REQUIRED_TO_JOIN")
                                    << "The store needs your phone number before you can join. Add it, then scan "
                                       "the invite code again — the code is still valid.";
    // A listed code is also recognised when `error` is a plain string and not an object; it leads
    // to the same sentence as the "revoked" row.
    QTest::newRow("a listed code as the error text") << 409 << QByteArray("{\"error\":\"INVITE_REVOKED\"}")
                                                     << "The restaurant revoked this code. Ask your manager for "
                                                        "another one.";
    // A string that is no listed code is taken as text and shown unchanged, even if it looks like
    // a code.
    QTest::newRow("an unlisted code as the error text")
        << 409 << QByteArray("{\"error\":\"SOMETHING_ODD\"}") << "SOMETHING_ODD";
    // The tags come through as ordinary characters: the function neither strips nor escapes them.
    QTest::newRow("the error text, as plain text")
        << 400 << QByteArray("{\"error\":\"<b>Mã</b> sai\"}") << "<b>Mã</b> sai";
    QTest::newRow("error.message of an unlisted code")
        << 400 << QByteArray("{\"error\":{\"code\":\"WHATEVER\",\"message\":\"Quán đang bảo trì\"}}") << "Quán đang bảo trì";
    // `code` and `message` count only inside `error`. At the top level they are ignored and the
    // fallback is used.
    QTest::newRow("a top-level code and message") << 409 << QByteArray("{\"code\":\"WHATEVER\",\"message\":\"top\"}")
                                                  << "Cannot reach the server. Please check your connection and try "
                                                     "again.";
    // Two spaces count as no text, so the user gets the fallback and not an empty message.
    QTest::newRow("a blank error text") << 409 << QByteArray("{\"error\":\"  \"}")
                                        << "Cannot reach the server. Please check your connection and try again.";
    QTest::newRow("not an object") << 500 << QByteArray("oops")
                                   << "Cannot reach the server. Please check your connection and try again.";
    QTest::newRow("no reply") << 0 << QByteArray()
                              << "Cannot reach the server. Please check your connection and try again.";
  }
  void inviteErrors() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, english);
    std::exception_ptr failure;
    // Status 0 in the table stands for a connection failure: the error is built without a
    // response, so there is no body to look into.
    if (status == 0) {
      platform::http::HttpRequest request;
      failure = std::make_exception_ptr(
          platform::http::HttpError(platform::http::HttpErrorType::connectionError, request, QStringLiteral("down")));
    } else {
      failure = replyFailure(status, body);
    }
    QCOMPARE(inviteErrorMessage(failure, en), english);
  }

  // Failures that are not HTTP errors get the connection sentence too, including a reply that
  // arrived but could not be read as a `JoinStoreResult`.
  void otherFailuresGetTheFallback() {
    const QString fallback = QStringLiteral("Không kết nối được máy chủ. Vui lòng kiểm tra mạng và thử lại.");
    QCOMPARE(inviteErrorMessage(std::make_exception_ptr(std::runtime_error("x")), vi), fallback);
    QCOMPARE(inviteErrorMessage(
                 std::make_exception_ptr(JsonFormatError(QStringLiteral("JoinStoreResult"),
                                                         QStringLiteral("access_token"), QStringLiteral("is missing"))),
                 vi),
             fallback);
    // The body has a code and no message, which is enough: the sentence comes from the code, here
    // in Vietnamese.
    QCOMPARE(inviteErrorMessage(replyFailure(409, R"({"error":{"code":"INVITE_EXPIRED"}})"), vi),
             QStringLiteral("Mã này đã hết hạn. Xin quán cấp mã mới."));
  }

  // One body gathers the lenient cases: a null position reads as an empty text, and an expiry that
  // is no date is accepted because only its type matters.
  void previewReads() {
    const InvitePreview preview = InvitePreview::fromJson({{"store_name", "Mây"},
                                                           {"position_name", nullptr},
                                                           {"salary_rate", -1.7},
                                                           {"effective_permissions", {"a"}},
                                                           {"role", "staff"},
                                                           {"expires_at", "not a date"}});
    QCOMPARE(preview.storeName, QStringLiteral("Mây"));
    QCOMPARE(preview.positionName, QString());
    // The fraction is cut towards zero: -1.7 gives -1, where rounding down would give -2. A
    // negative rate is not refused.
    QCOMPARE(preview.salaryRate, std::optional<qint64>(-1));
    QCOMPARE(preview.effectivePermissions, QStringList{QStringLiteral("a")});
    // A missing key and an explicit null both leave the rate unset, which `payRateText` words
    // differently from a rate of 0.
    QVERIFY(!InvitePreview::fromJson(json::object()).salaryRate);
    QVERIFY(!InvitePreview::fromJson({{"salary_rate", nullptr}}).salaryRate);
  }

  void previewRefusesWrongTypes_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("key");
    QTest::newRow("a number for a text") << json{{"store_name", 5}} << QStringLiteral("store_name");
    // Digits in a text are not converted; the rate has to be a JSON number.
    QTest::newRow("a text for the rate") << json{{"salary_rate", "25000"}} << QStringLiteral("salary_rate");
    // The inner braces make an array, since nlohmann builds an object only when every element is a
    // pair that starts with a string. The error names the list's key, not the position of the bad
    // element.
    QTest::newRow("a permission that is no text")
        << json{{"effective_permissions", {"a", 1}}} << QStringLiteral("effective_permissions");
    // Role and expiry are not kept in the preview, but their types are still checked, so a
    // malformed reply is refused as a whole.
    QTest::newRow("an unkept role of a wrong type") << json{{"role", true}} << QStringLiteral("role");
    QTest::newRow("an unkept expiry of a wrong type") << json{{"expires_at", 12}} << QStringLiteral("expires_at");
    // The body itself has the wrong shape, so there is no key to name and the expected key is
    // empty.
    QTest::newRow("not an object") << json::array() << QString();
  }
  void previewRefusesWrongTypes() {
    QFETCH(json, body);
    QFETCH(QString, key);
    verifyFormatError([&body] { return InvitePreview::fromJson(body); }, QStringLiteral("InvitePreview"), key);
  }

  void joinResult_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("key");  // null: the read succeeds
    // `store_id` and `role` are in the body but not in the expected result, which holds the two
    // tokens and the store name.
    QTest::newRow("whole") << json{{"access_token", "a"},
                                   {"refresh_token", "r"},
                                   {"store_name", "Mây"},
                                   {"store_id", "s3"},
                                   {"role", "staff"}}
                           << QString();
    // The access token is required: a refresh token alone does not make a usable result.
    QTest::newRow("no access token") << json{{"refresh_token", "r"}} << QStringLiteral("access_token");
    QTest::newRow("a numeric access token") << json{{"access_token", 1}} << QStringLiteral("access_token");
    // The id must be a text if it is present, although the comparison in the "whole" row does not
    // include it.
    QTest::newRow("a numeric store id") << json{{"access_token", "a"}, {"store_id", 3}} << QStringLiteral("store_id");
  }
  void joinResult() {
    QFETCH(json, body);
    QFETCH(QString, key);
    // A row that should succeed passes a default-made QString, which is null; the other rows name
    // the key that must be blamed.
    if (key.isNull()) {
      // The extra parentheses keep the commas of the braced value from being read as further macro
      // arguments.
      QCOMPARE(JoinStoreResult::fromJson(body),
               (JoinStoreResult{QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("Mây")}));
      return;
    }
    verifyFormatError([&body] { return JoinStoreResult::fromJson(body); }, QStringLiteral("JoinStoreResult"), key);
  }

  // Four reasons have a sentence of their own. An unknown reason and an empty one share a neutral
  // sentence, so a new reason from the service never shows as a raw code.
  void reasonTexts_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("ended") << "WORKPLACE_ENDED"
                           << "Bạn đã nghỉ ở quán này. Nếu là nhầm, hỏi quản lý để được mở lại.";
    QTest::newRow("suspended") << "STORE_NOT_AVAILABLE"
                               << "Quán này đang tạm ngưng hoạt động.";
    QTest::newRow("system account") << "PLATFORM_ACCOUNT"
                                    << "Đây là tài khoản hệ thống, không phải chỗ làm ở quán.";
    QTest::newRow("no store yet") << "NO_STORE_YET"
                                  << "Tài khoản này chưa vào quán nào. Quét mã mời để bắt đầu.";
    QTest::newRow("any other") << "ODD"
                               << "Hiện chưa mở được chỗ làm này.";
    QTest::newRow("none") << ""
                          << "Hiện chưa mở được chỗ làm này.";
  }
  void reasonTexts() {
    QFETCH(QString, reason);
    QFETCH(QString, text);
    QCOMPARE(workplaceReasonText(reason), text);
  }

  // The candidates are position, employee code and role, in that order. Empty ones are skipped and
  // the first two left are joined with a middle dot.
  void detailLine_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("line");
    // All three are filled, so the role is dropped.
    QTest::newRow("first two of three") << "Phục vụ"
                                        << "NV-7"
                                        << "staff"
                                        << "Phục vụ · NV-7";
    // Skipping comes before the limit of two: without a position, the role moves up into the
    // second place.
    QTest::newRow("a gap is skipped") << ""
                                      << "NV-7"
                                      << "staff"
                                      << "NV-7 · staff";
    QTest::newRow("one") << ""
                         << ""
                         << "owner"
                         << "owner";
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "";
  }
  void detailLine() {
    QFETCH(QString, position);
    QFETCH(QString, code);
    QFETCH(QString, role);
    QFETCH(QString, line);
    // Only the three fields that make up the line are set; the others keep their defaults.
    Workplace workplace;
    workplace.positionName = position;
    workplace.employeeCode = code;
    workplace.role = role;
    QCOMPARE(workplaceDetailText(workplace), line);
  }

  // An id is used as a key only if it occurs once in the list. Workplaces that share an id or have
  // none get their index, so the keys stay distinct.
  void tileKeys() {
    QList<Workplace> workplaces(4);
    workplaces[0].staffId = QStringLiteral("s1");
    workplaces[1].staffId = QStringLiteral("s2");
    workplaces[2].staffId = QStringLiteral("s2");
    // "s1" is unique and gives id:s1. "s2" stands at 1 and 2, so both fall back to at:1 and at:2,
    // and the last entry has no id and gives at:3.
    QCOMPARE(workplaceTileKeys(workplaces), (QStringList{"id:s1", "at:1", "at:2", "at:3"}));
  }
};

// The phone write against the stand-in.
class ContactPhoneTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

 private Q_SLOTS:
  void savesTheTrimmedPhoneOnTheAccount() {
    const std::shared_ptr<PlatformAccountRepository> repository =
        fx->container->read(platformAccountRepositoryProvider);
    // Makes sure that the account starts without a phone; otherwise the last check would hold even
    // if nothing had been written.
    QVERIFY(!runTask(repository->fetch()).hasPhone);
    runTask(repository->updateContactPhone(QStringLiteral("0901 234 567")));
    const QList<devservice::Request> sent = fx->service().requestsTo("PATCH", QStringLiteral("/me/account/contact"));
    QCOMPARE(sent.size(), 1);
    // The spaces inside the number reach the service unchanged, and no other field goes with it.
    QCOMPARE(sent.at(0).json(), (json{{"phone", "0901 234 567"}}));
    // Fetched anew, so the answer comes from what the service now holds and not from the call that
    // wrote it.
    QVERIFY(runTask(repository->fetch()).hasPhone);
  }

  // Status and code must both match. Only 409 together with NO_IDENTITY becomes the special
  // exception; a change in either leaves the plain HTTP error.
  void refusals_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("noIdentity");
    QTest::newRow("409 NO_IDENTITY") << 409 << "NO_IDENTITY" << true;
    QTest::newRow("409 of another code") << 409 << "CONFLICT" << false;
    QTest::newRow("NO_IDENTITY with another status") << 400 << "NO_IDENTITY" << false;
  }
  void refusals() {
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(bool, noIdentity);
    fx->service().queueReplies("PATCH", QStringLiteral("/me/account/contact"),
                               {Reply::error(status, code, QStringLiteral("refused"))});
    const std::shared_ptr<PlatformAccountRepository> repository =
        fx->container->read(platformAccountRepositoryProvider);
    if (noIdentity) {
      QVERIFY_THROWS_EXCEPTION(NoIdentityException, runTask(repository->updateContactPhone(QStringLiteral("09"))));
    } else {
      QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                               runTask(repository->updateContactPhone(QStringLiteral("09"))));
    }
  }

  void theStandInRefusesAnAccountWithoutIdentity() {
    fx->service().state().data()["platform_accounts"][0]["has_identity"] = false;
    const std::shared_ptr<PlatformAccountRepository> repository =
        fx->container->read(platformAccountRepositoryProvider);
    QVERIFY_THROWS_EXCEPTION(NoIdentityException, runTask(repository->updateContactPhone(QStringLiteral("09"))));
    // The refused write must leave nothing behind: the account read back still has no phone.
    QVERIFY(!runTask(repository->fetch()).hasPhone);
  }
};

CORVEL_TEST(JoinStoreRulesTest);
CORVEL_TEST(ContactPhoneTest);

#include "tst_join_store_data.moc"
