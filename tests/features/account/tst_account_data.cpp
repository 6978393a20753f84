#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_providers.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/employee_repository.h"
#include "app/features/account/employment_status_chip.h"
#include "app/features/account/mask_national_id.h"
#include "app/features/account/platform_account_provider.h"
#include "app/features/account/profile_hero_card.h"
#include "app/features/account/profile_info_row.h"
#include "app/ui/chips/status_chip.h"
#include "tests/support/json_format_checks.h"
#include "tests/support/json_metatype.h"
#include "tests/support/run_task.h"
#include "tests/support/signed_in_stand_in.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::runTask;
using corvel::test::verifyFormatError;
using nlohmann::json;

// The record and the account as the service sends them, and the texts the profile makes of them.
class AccountModelsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A null phone and a missing address both read as an empty text, the unknown "salary" key is
  // ignored, and the id stays text, so the leading zero of 0123 survives.
  void recordReads() {
    const EmployeeRecord record = EmployeeRecord::fromJson(
        {{"employee_code", "NV-1"}, {"full_name", "An"}, {"phone", nullptr}, {"national_id", "0123"},
         {"hire_date", "2024-03-15"}, {"status", "ON_LEAVE"}, {"emergency_phone", "0912"}, {"dob", "2000-01-01"},
         {"gender", nullptr}, {"salary", 12}});
    QCOMPARE(record.employeeCode, QStringLiteral("NV-1"));
    QCOMPARE(record.phone, QString());
    QCOMPARE(record.nationalId, QStringLiteral("0123"));
    QCOMPARE(record.status, QStringLiteral("ON_LEAVE"));
    QCOMPARE(record.emergencyPhone, QStringLiteral("0912"));
    QCOMPARE(record.address, QString());
  }

  void recordWrongKindsFail_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("key");
    // A number is refused rather than turned into text: a phone number sent that way has already
    // lost any leading zero.
    QTest::newRow("phone as a number") << json{{"phone", 901234567}} << "phone";
    QTest::newRow("dob as a number") << json{{"dob", 19950820}} << "dob";
    QTest::newRow("department as a list") << json{{"department_name", json::array()}} << "department_name";
    QTest::newRow("probation_end as a bool") << json{{"probation_end", false}} << "probation_end";
    QTest::newRow("a list body") << json::array({json::object()}) << "";
    QTest::newRow("a text body") << json("record") << "";
  }
  void recordWrongKindsFail() {
    QFETCH(json, body);
    QFETCH(QString, key);
    verifyFormatError([&] { return EmployeeRecord::fromJson(body); }, QStringLiteral("EmployeeRecord"), key);
  }

  // QFETCH finds a column by name and type, so a column renamed or retyped here must change in
  // account() too. In the rows that expect an error the values after it are not compared; they
  // only fill the columns.
  void account_data() {
    QTest::addColumn<json>("body");
    QTest::addColumn<QString>("error");  // empty: reads
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("identity");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QStringList>("methods");
    const QString missing = QStringLiteral(
        "GET /me/account: thiếu `workplace_count` — xem chú thích trong platform_account. Không được suy ra 0.");
    // With only the count given, the identity defaults to true, the phone to false and the methods
    // to none.
    QTest::newRow("defaults") << json{{"workplace_count", 2}} << "" << 2 << true << false << QStringList();
    // 2.7 becomes 2: the fraction is cut off, not rounded to 3.
    QTest::newRow("fraction truncated")
        << json{{"workplace_count", 2.7}, {"has_identity", false}, {"has_phone", true},
                {"reauth_methods", {"google", "password"}}}
        << "" << 2 << false << true << QStringList{"google", "password"};
    // A null counts as a missing key, so has_identity falls back to true. A count of 0 is valid as
    // long as it was really sent.
    QTest::newRow("nulls") << json{{"workplace_count", 0}, {"has_identity", nullptr}, {"reauth_methods", nullptr}}
                           << "" << 0 << true << false << QStringList();
    // Reading an absent count as 0 would tell a person with workplaces that there are none, so a
    // missing, null or text count fails with the same message.
    QTest::newRow("count missing") << json{{"has_phone", true}} << missing << 0 << false << false << QStringList();
    QTest::newRow("count null") << json{{"workplace_count", nullptr}} << missing << 0 << false << false
                                << QStringList();
    QTest::newRow("count as text") << json{{"workplace_count", "2"}} << missing << 0 << false << false
                                   << QStringList();
    QTest::newRow("a list body") << json::array() << "GET /me/account: thân phản hồi không phải Map" << 0 << false
                                 << false << QStringList();
  }
  void account() {
    QFETCH(json, body);
    QFETCH(QString, error);
    QFETCH(int, count);
    QFETCH(bool, identity);
    QFETCH(bool, phone);
    QFETCH(QStringList, methods);
    // One body covers both outcomes. If a row that expects an error is read, QVERIFY2 fails; if a
    // row that should read throws, the message differs from the row's blank error.
    try {
      const PlatformAccount account = PlatformAccount::fromJson(body);
      QVERIFY2(error.isEmpty(), "the account was read");
      QCOMPARE(account.workplaceCount, count);
      QCOMPARE(account.hasIdentity, identity);
      QCOMPARE(account.hasPhone, phone);
      QCOMPARE(account.reauthMethods, methods);
    } catch (const PlatformAccountFormatError& failure) {
      QCOMPARE(QString::fromStdString(failure.what()), error);
    }
  }

  void accountMethodsMustBeTexts() {
    // {1} makes a list of one number, so the list itself is of the right kind and its element is
    // what gets refused.
    verifyFormatError([] { return PlatformAccount::fromJson({{"workplace_count", 1}, {"reauth_methods", {1}}}); },
                      QStringLiteral("PlatformAccount"), QStringLiteral("reauth_methods"));
  }

  // Whitespace goes first; then the last four characters stay and those before them become dots,
  // in groups of four from the left. In 123456789 five are hidden: four dots, a space, one dot, a
  // space, then 6789. An id of four characters is shown whole.
  void maskNationalId_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shown");
    const QString dot = QString(QChar(0x2022));
    QTest::newRow("empty") << "" << "";
    QTest::newRow("four") << "1234" << "1234";
    QTest::newRow("five") << "12345" << dot + " 2345";
    QTest::newRow("nine") << "123456789" << dot.repeated(4) + " " + dot + " 6789";
    QTest::newRow("twelve") << "079203001234" << dot.repeated(4) + " " + dot.repeated(4) + " 1234";
    QTest::newRow("twelve with spaces") << " 0792 0300\t1234 " << dot.repeated(4) + " " + dot.repeated(4) + " 1234";
    QTest::newRow("four with spaces") << "12 34" << "1234";
  }
  void maskNationalId() {
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QCOMPARE(corvel::maskNationalId(id), shown);
  }

  void statusChip_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::addColumn<int>("tone");
    QTest::newRow("on leave") << "ON_LEAVE" << "Nghỉ phép" << "On leave" << int(ChipTone::warning);
    QTest::newRow("terminated") << "TERMINATED" << "Đã nghỉ việc" << "Left" << int(ChipTone::neutral);
    // The match is exact: an unknown status, or a known one in lower case, falls back to the
    // probation chip.
    QTest::newRow("unknown") << "SUSPENDED" << "Thử việc" << "Probation" << int(ChipTone::primary);
    QTest::newRow("lower case") << "on_leave" << "Thử việc" << "Probation" << int(ChipTone::primary);
  }
  void statusChip() {
    QFETCH(QString, status);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    QFETCH(int, tone);
    // The localizations are temporaries, gone before label() is read, so a chip has to keep its
    // own text. No parent is passed, so the unique_ptrs own the chips.
    const std::unique_ptr<StatusChip> inVi(employmentStatusChip(status, AppLocalizationsVi()));
    const std::unique_ptr<StatusChip> inEn(employmentStatusChip(status, AppLocalizationsEn()));
    QCOMPARE(inVi->label(), vi);
    QCOMPARE(inEn->label(), en);
    QCOMPARE(int(inVi->tone()), tone);
  }

  void heroSubtitle_data() {
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("hired");
    QTest::addColumn<QString>("vi");
    QTest::addColumn<QString>("en");
    QTest::newRow("both") << "Thu ngân" << "2024-03-15" << "Thu ngân · vào làm 03/2024"
                          << "Thu ngân · joined 03/2024";
    // In a time zone seven hours ahead of UTC this is 06:30 on 1 December. The expected 11/2023
    // holds there only if the month is taken as written, without a shift to local time.
    QTest::newRow("date-time late in the day") << "Bếp" << "2023-11-30T23:30:00Z" << "Bếp · vào làm 11/2023"
                                               << "Bếp · joined 11/2023";
    // A date that cannot be parsed is dropped together with its separator, so the position stands
    // alone.
    QTest::newRow("unparsable date") << "Bếp" << "soon" << "Bếp" << "Bếp";
    QTest::newRow("no position") << "" << "2024-01-02" << "vào làm 01/2024" << "joined 01/2024";
    QTest::newRow("neither") << "" << "" << "" << "";
  }
  void heroSubtitle() {
    QFETCH(QString, position);
    QFETCH(QString, hired);
    QFETCH(QString, vi);
    QFETCH(QString, en);
    EmployeeRecord record;
    record.positionName = position;
    record.hireDate = hired;
    QCOMPARE(profileHeroSubtitle(record, AppLocalizationsVi()), vi);
    QCOMPARE(profileHeroSubtitle(record, AppLocalizationsEn()), en);
  }

  void emergencyText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << "Lan" << "0912" << "Lan · 0912";
    QTest::newRow("phone only") << "" << "0912" << "0912";
    QTest::newRow("name only") << "Lan" << "" << "Lan";
    QTest::newRow("neither") << "" << "" << "";
  }
  void emergencyText() {
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, text);
    QCOMPARE(emergencyContactText(name, phone), text);
    ProfileInfoRow row(QStringLiteral("row"));
    row.setValue(emergencyContactText(name, phone));
    // The dash for a missing contact comes from the row widget; the text function itself leaves
    // the text empty.
    QCOMPARE(row.value(), text.isEmpty() ? QStringLiteral("—") : text);
  }

  // The optionals tell two cases apart: an unset one leaves its key out of the body, which keeps
  // the stored value, while one that holds an empty text sends the key and clears the field.
  void contactBody_data() {
    QTest::addColumn<std::optional<QString>>("nationalId");
    QTest::addColumn<std::optional<QString>>("address");
    QTest::addColumn<json>("body");
    QTest::newRow("phone alone") << std::optional<QString>() << std::optional<QString>() << json{{"phone", "09"}};
    QTest::newRow("address cleared") << std::optional<QString>() << std::optional<QString>(QString())
                                     << json{{"phone", "09"}, {"address", ""}};
    QTest::newRow("all three") << std::optional<QString>(QStringLiteral("0792")) << std::optional<QString>("Huế")
                               << json{{"phone", "09"}, {"national_id", "0792"}, {"address", "Huế"}};
  }
  void contactBody() {
    QFETCH(std::optional<QString>, nationalId);
    QFETCH(std::optional<QString>, address);
    QFETCH(json, body);
    QCOMPARE(contactChangeBody(QStringLiteral("09"), nationalId, address), body);
  }
};

// The repositories and the providers against the stand-in.
class AccountRepositoryTest : public corvel::test::SignedInStandInTest {
  Q_OBJECT

  int employeeReads() { return int(fx->service().requestsTo("GET", QStringLiteral("/me/employee")).size()); }

 private Q_SLOTS:
  void readsTheSeed() {
    const std::optional<EmployeeRecord> record = runTask(fx->container->read(employeeRepositoryProvider)->fetch());
    QVERIFY(record);
    QCOMPARE(record->nationalId.size(), 12);
    QVERIFY(!record->emergencyName.isEmpty());
    const PlatformAccount account = runTask(fx->container->read(platformAccountRepositoryProvider)->fetch());
    QCOMPARE(account.workplaceCount, 2);
    QVERIFY(account.hasIdentity);
    QVERIFY(!account.hasPhone);
  }

  void notFoundIsNone() {
    fx->service().queueReplies("GET", QStringLiteral("/me/employee"),
                               {Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("none"))});
    QVERIFY(!runTask(fx->container->read(employeeRepositoryProvider)->fetch()));
  }

  void otherFailuresReachTheCaller() {
    fx->service().queueReplies("GET", QStringLiteral("/me/employee"),
                               {Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad"))});
    // If a 400 were turned into an unset optional as well, a failed read would look like a missing
    // record.
    QVERIFY_THROWS_EXCEPTION(platform::http::HttpError,
                             runTask(fx->container->read(employeeRepositoryProvider)->fetch()));
  }

  void updateChangesOnlyTheGivenKeys() {
    const std::shared_ptr<EmployeeRepository> repository = fx->container->read(employeeRepositoryProvider);
    const EmployeeRecord before = *runTask(repository->fetch());
    const EmployeeRecord after =
        runTask(repository->updateContact(QStringLiteral("0988"), std::nullopt, QString()));
    const QList<devservice::Request> sent = fx->service().requestsTo("PATCH", QStringLiteral("/me/employee"));
    QCOMPARE(sent.size(), 1);
    // The unset id is absent from the body while the cleared address is present. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(sent.at(0).json(), (json{{"phone", "0988"}, {"address", ""}}));
    QCOMPARE(after.phone, QStringLiteral("0988"));
    QCOMPARE(after.address, QString());
    QCOMPARE(after.nationalId, before.nationalId);
    // A new read has to match what the update returned, which shows that the reply is the stored
    // record and not an echo of the request.
    QCOMPARE(*runTask(repository->fetch()), after);
  }

  void recordProviderLoads() {
    const std::optional<EmployeeRecord> record = runTask(fx->container->future(employeeRecordProvider));
    QVERIFY(record);
    QCOMPARE(employeeReads(), 1);
    QCOMPARE(runTask(fx->container->future(platformAccountProvider)).workplaceCount, 2);
  }

  void recordProviderWithoutStaffId_data() {
    QTest::addColumn<bool>("switching");
    QTest::newRow("nobody signed in") << false;
    QTest::newRow("during a switch") << true;
  }
  void recordProviderWithoutStaffId() {
    QFETCH(bool, switching);
    // A session in the middle of a workplace switch has to count as having no staff id, although
    // this row leaves the fixture's staff in place.
    if (switching) {
      fx->container->read(sessionStateProvider)->setSwitchingWorkplace(true);
    } else {
      fx->setCurrentStaff(std::nullopt);
    }
    auto watch = fx->container->listen(employeeRecordProvider, [](const auto&, const auto&) {});
    QVERIFY(!runTask(fx->container->future(employeeRecordProvider)));
    // An unset record could also come from a 404, so the request count is what shows that the
    // service was not asked at all.
    QCOMPARE(employeeReads(), 0);
  }
};

CORVEL_TEST(AccountModelsTest);
CORVEL_TEST(AccountRepositoryTest);

#include "tst_account_data.moc"
