/*
 * Pins down how the auth models are read from JSON: which fields are required, which have
 * defaults, and how strictly permission lists are taken. Staff is the common part of the login and
 * profile results, so its rules are tested first and the results after it. The two ways of reading
 * permissions differ: a login tolerates a bad list, while the permissions reply rejects it with
 * JsonFormatError.
 */
#include "app/auth/auth_api.h"
#include "app/auth/staff.h"
#include "tests/support/json_metatype.h"
#include "tests/support/test_main.h"

#include <QTest>

using corvel::JsonFormatError;
using corvel::LoginResult;
using corvel::MeResult;
using corvel::PermissionSet;
using corvel::Staff;
using nlohmann::json;

class StaffModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsStaff() {
    // The null terms_required reads as false, as if the key were missing. A null id, by contrast,
    // is an error in the rows further down.
    const Staff staff = Staff::fromJson(json{{"id", "s1"},
                                             {"role", "owner"},
                                             {"store_id", "st1"},
                                             {"full_name", "A"},
                                             {"email", "a@x.vn"},
                                             {"must_change_password", true},
                                             {"store_name", "Quán"},
                                             {"person_id", "p1"},
                                             {"terms_required", nullptr}});
    QCOMPARE(staff.id, QStringLiteral("s1"));
    QCOMPARE(staff.storeId, std::optional<QString>(QStringLiteral("st1")));
    QCOMPARE(staff.fullName, QStringLiteral("A"));
    QVERIFY(staff.mustChangePassword);
    QVERIFY(!staff.termsRequired);
    QCOMPARE(staff.storeName, QStringLiteral("Quán"));
    QCOMPARE(staff.personId, QStringLiteral("p1"));
  }

  void emptyOrMissingStoreIsNoStore() {
    // An empty store_id gives nullopt, so callers need to test for one form of "no store" only.
    QVERIFY(!Staff::fromJson(json{{"id", "s1"}, {"role", "x"}, {"store_id", ""}}).storeId);
    const Staff bare = Staff::fromJson(json{{"id", "s1"}, {"role", "x"}});
    QVERIFY(!bare.storeId);
    // Only id and role are given here; the other fields fall back to an empty text or false.
    QCOMPARE(bare.email, QString());
    QVERIFY(!bare.mustChangePassword);
  }

  void rejectsBadStaff_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("key");  // the key the error names
    QTest::newRow("no role") << json{{"id", "s1"}} << "role";
    QTest::newRow("role not text") << json{{"id", "s1"}, {"role", 3}} << "role";
    QTest::newRow("no id") << json{{"role", "x"}} << "id";
    QTest::newRow("null id") << json{{"id", nullptr}, {"role", "x"}} << "id";
    // Optional fields are type-checked when present: a number is not converted and does not count
    // as missing.
    QTest::newRow("store id a number") << json{{"id", "s1"}, {"role", "x"}, {"store_id", 7}} << "store_id";
    // The text "true" is not accepted for a flag.
    QTest::newRow("flag a text") << json{{"id", "s1"}, {"role", "x"}, {"terms_required", "true"}} << "terms_required";
    QTest::newRow("name a list") << json{{"id", "s1"}, {"role", "x"}, {"full_name", json::array()}} << "full_name";
    QTest::newRow("not an object") << json::array() << "";
  }
  void rejectsBadStaff() {
    QFETCH(json, body);
    QFETCH(QString, key);
    try {
      (void)Staff::fromJson(body);
      // Ends the test as failed when nothing is thrown; without it, a body that was wrongly
      // accepted would pass.
      QFAIL("the staff was read");
    } catch (const JsonFormatError& error) {
      QCOMPARE(error.model(), QStringLiteral("Staff"));
      QCOMPARE(error.key(), key);
    }
  }

  void loginPermissions() {
    const json staff = {{"id", "s1"}, {"role", "x"}};
    // The 5 in the list is skipped and the two texts are kept. The missing refresh_token gives an
    // empty text, not an error.
    const LoginResult listed = LoginResult::fromJson(
        json{{"access_token", "a"}, {"staff", staff}, {"permissions", json::array({"orders", 5, "tables"})}});
    QCOMPARE(listed.permissions, std::optional<PermissionSet>(PermissionSet{"orders", "tables"}));
    QCOMPARE(listed.refreshToken, QString());
    const LoginResult missing =
        LoginResult::fromJson(json{{"access_token", "a"}, {"refresh_token", "r"}, {"staff", staff}});
    // No list means "not known" (nullopt), which differs from an empty set: the permissions then
    // have to be fetched separately.
    QVERIFY(!missing.permissions);
    QCOMPARE(missing.refreshToken, QStringLiteral("r"));
    // A text in place of the list also counts as not known, so the login itself still succeeds.
    QVERIFY(
        !LoginResult::fromJson(json{{"access_token", "a"}, {"staff", staff}, {"permissions", "orders"}}).permissions);
    // The access token and the staff are the parts a login cannot do without.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, LoginResult::fromJson(json{{"staff", staff}}));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, LoginResult::fromJson(json{{"access_token", "a"}}));
  }

  void meResultReadsTopLevelStaff() {
    // The profile reply has id and role at its top level, while the login reply nests them under
    // "staff".
    const MeResult me = MeResult::fromJson(json{{"id", "s1"}, {"role", "x"}, {"permissions", json::array({"menu"})}});
    QCOMPARE(me.staff.id, QStringLiteral("s1"));
    QCOMPARE(me.permissions, std::optional<PermissionSet>(PermissionSet{"menu"}));
  }

  void permissionsReply_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("list") << json{{"permissions", json::array({"orders", "menu"})}} << false
                          << QStringList{"menu", "orders"};
    // A missing key means no permissions, but a null under the key is an error.
    QTest::newRow("missing") << json::object() << false << QStringList{};
    // The same mixed list that a login filters makes this reply fail as a whole.
    QTest::newRow("non-text item") << json{{"permissions", json::array({"orders", 5})}} << true << QStringList{};
    QTest::newRow("not a list") << json{{"permissions", "orders"}} << true << QStringList{};
    QTest::newRow("null") << json{{"permissions", nullptr}} << true << QStringList{};
    QTest::newRow("not an object") << json::array() << true << QStringList{};
  }
  void permissionsReply() {
    QFETCH(json, body);
    QFETCH(bool, fails);
    QFETCH(QStringList, expected);
    if (fails) {
      QVERIFY_THROWS_EXCEPTION(JsonFormatError, corvel::parsePermissionsReply(body));
      return;
    }
    QStringList got(corvel::parsePermissionsReply(body).values());
    // The set promises no order, so the values are sorted; the expected lists must be written in
    // sorted order too.
    got.sort();
    QCOMPARE(got, expected);
  }
};

CORVEL_TEST(StaffModelsTest);
#include "tst_staff.moc"
