#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/features/account/edit_contact_details_dialog.h"
#include "app/features/account/employee_record_provider.h"
#include "app/features/account/employee_record_view.h"
#include "app/features/account/my_avatar_hero.h"
#include "app/features/account/my_profile_screen.h"
#include "app/features/account/privacy_policy_card.h"
#include "app/features/account/profile_hero_card.h"
#include "app/features/account/profile_info_row.h"
#include "app/ui/app_text_field.h"
#include "app/ui/motion_duration.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/pill_button.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <optional>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using corvel::devservice::Responder;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace my_profile_test {

// Only the width varies, because the layout cases depend on it. The window has to be shown here:
// isShown() relies on isVisible(), which is false for a child of a hidden window.
std::unique_ptr<ScreenFixture> profileAt(int width, QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.size = QSize(width, 900);
  options.locale = std::move(locale);
  auto app = std::make_unique<ScreenFixture>(options);
  app->window->show();
  return app;
}

// Looked up again on each call, so a page that was replaced is not reached through an old pointer.
// The result can be null, as recordState() allows for.
MyProfileScreen* profileScreen(ScreenFixture& app) { return app.find<MyProfileScreen>(QStringLiteral("my-profile-screen")); }

// No screen gives an empty string, so a polling comparison keeps waiting while the page is not
// there yet instead of following a null pointer.
QString recordState(ScreenFixture& app) {
  MyProfileScreen* screen = profileScreen(app);
  return screen ? screen->recordState() : QString();
}

// A widget that does not exist and one that is hidden both give false, so a layout may either
// leave a part out or hide it.
bool isShown(ScreenFixture& app, const QString& key) {
  QWidget* widget = app.find(key);
  return widget && widget->isVisible();
}

// A missing row gives an empty string, which makes the comparison fail with a readable message
// rather than crash the test.
QString rowValue(ScreenFixture& app, const char* key) {
  auto* row = app.find<ProfileInfoRow>(QString::fromLatin1(key));
  return row ? row->value() : QString();
}

// The dialog on top once it has finished opening.
EditContactDetailsDialog* contactDialog(ScreenFixture& app) {
  ModalRoute* route = OverlayHost::of(app.window.get())->topRoute();
  // A route that is still opening or showing a snapshot counts as no dialog. Callers poll until
  // this returns a pointer, which is how they wait out the opening.
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  // A different dialog on top also gives null, so a non-null result proves that the contact editor
  // itself is the top route.
  return qobject_cast<EditContactDetailsDialog*>(route->surface());
}

AppTextField* field(ScreenFixture& app, const char* key) { return app.find<AppTextField>(QString::fromLatin1(key)); }

// Replaces the field's text as typing does.
void typeInto(AppTextField* target, const QString& text) {
  // A single-line field gets real key events. The whole text is selected first, so the first key
  // replaces the old value instead of adding to it.
  if (QLineEdit* edit = target->lineEdit()) {
    edit->setFocus();
    edit->selectAll();
    // keyClicks() with an empty string sends no key at all and would leave the old text standing.
    // Delete on the selection is what empties the field.
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(edit, text);
    }
  } else {
    // A field without a line edit has its text set in one go. No keys are sent, but the text
    // change is still signalled.
    target->textEdit()->setPlainText(text);
  }
  // Lets queued work that follows the text change run before the caller presses Save or reads the
  // button.
  QCoreApplication::processEvents();
}

// A label has to match the whole text; a toast that merely contains it does not count.
bool toastSays(ScreenFixture& app, const QString& text) {
  for (const Toast* toast : app.window->findChildren<Toast*>()) {
    for (const QLabel* label : toast->findChildren<QLabel*>()) {
      if (label->text() == text) return true;
    }
  }
  return false;
}

int toastCount(ScreenFixture& app) { return int(app.window->findChildren<Toast*>().size()); }

// Zero means something only once the app has had time to send, so callers first wait for a toast
// and settle before they check for it.
int requestsTo(ScreenFixture& app, const char* method, const char* path) {
  return int(app.standIn->requestsTo(method, QString::fromLatin1(path)).size());
}

json& seededRecord(ScreenFixture& app) { return app.standIn->state().data()["employee_records"][0]; }

// Opens the profile and its contact dialog.
bool openContactDialog(ScreenFixture& app) {
  app.go(QStringLiteral("/me/profile"));
  // qWaitFor() is used because the QTRY macros leave the function with a bare return, which does
  // not compile in one that returns bool. Each step ends the helper at the first failure.
  if (!QTest::qWaitFor([&app] { return recordState(app) == QLatin1String("record"); })) return false;
  if (!app.click(QStringLiteral("profile-edit-contact"))) return false;
  return QTest::qWaitFor([&app] { return contactDialog(app) != nullptr; });
}

void savePicture(QWidget* widget, const QString& name) {
  const QString folder = QStringLiteral("/work/wt/png/w-account");
  // A folder that cannot be made ends the helper quietly, and the result of save() is not looked
  // at, so a missing picture does not fail a test.
  if (!QDir().mkpath(folder)) return;
  widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace my_profile_test

using namespace my_profile_test;

// The profile screen, its contact editor and its account entries on the stand-in.
class MyProfileScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once before the first case, so the test CA is in place before a fixture
  // makes a request.
  void initTestCase() { test::trustTestCa(); }

  void showsTheRecord() {
    auto app = profileAt(1280);
    app->go(QStringLiteral("/me/profile"));
    QCOMPARE(app->topPageKey(), QStringLiteral("my-profile-screen"));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
    ProfileHeroCard* hero = app->find<ProfileHeroCard>(QStringLiteral("profile-hero-card"));
    QVERIFY(hero);
    QCOMPARE(hero->nameText(), QStringLiteral("Nguyễn Minh Demo"));
    QCOMPARE(hero->subtitleText(), QStringLiteral("Quản lý ca · joined 03/2024"));
    QCOMPARE(hero->chipLabels(), QStringList{QStringLiteral("NV-0012")});  // ACTIVE: no status chip
    QCOMPARE(rowValue(*app, "profile-row-phone"), QStringLiteral("0901234567"));
    // The id is masked down to its last four digits: 079203001234 has to appear as two groups of
    // four bullets and then 1234. The editor, in contrast, shows it in full.
    const QString dots = QString(QChar(0x2022)).repeated(4);
    QCOMPARE(rowValue(*app, "profile-row-national-id"), dots + " " + dots + " 1234");
    QCOMPARE(rowValue(*app, "profile-row-emergency"), QStringLiteral("Trần Thị Lan · 0912345678"));
    QVERIFY(hero->hero()->objectName() == QLatin1String(MyAvatarHero::tag));
    QVERIFY(isShown(*app, QStringLiteral("security-section")));
  }

  // At 390 the sections are stacked, and the privacy card, the security heading and the subtitle
  // are not shown. At 800 and 1280 the sections stand side by side and all three are shown.
  void layouts_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<bool>("privacy");
    QTest::addColumn<bool>("subtitle");
    QTest::newRow("narrow") << 390 << false << false << false;
    QTest::newRow("medium") << 800 << true << true << true;
    QTest::newRow("wide") << 1280 << true << true << true;
  }
  void layouts() {
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    QFETCH(bool, privacy);
    QFETCH(bool, subtitle);
    auto app = profileAt(width);
    app->go(QStringLiteral("/me/profile"));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
    // The positions below are read once and without a retry, so the layout has to be at rest
    // first.
    app->settle();
    QCOMPARE(isShown(*app, QStringLiteral("profile-privacy-policy")), privacy);
    QCOMPARE(isShown(*app, QStringLiteral("security-heading")), sideBySide);
    QCOMPARE(isShown(*app, QStringLiteral("my-profile-subtitle")), subtitle);
    QVERIFY(isShown(*app, QStringLiteral("profile-identity-delete")));
    QVERIFY(isShown(*app, QStringLiteral("profile-deletion-request")));
    QWidget* record = app->find(QStringLiteral("profile-record-section"));
    QWidget* deletion = app->find(QStringLiteral("profile-identity-delete"));
    // The two sections may have different parents, so their own x values are not comparable.
    // Mapping both top left corners to the window gives one common coordinate system.
    const QPoint recordAt = record->mapTo(app->window.get(), QPoint());
    const QPoint deletionAt = deletion->mapTo(app->window.get(), QPoint());
    // Side by side means that the deletion card starts beyond the middle of the record section.
    // With a record at x 20 and 350 wide the limit is 195, so a card stacked below it at x 20
    // gives false.
    QCOMPARE(deletionAt.x() > recordAt.x() + record->width() / 2, sideBySide);
    // The detail rows stand two a line only from 1024.
    QWidget* phone = app->find(QStringLiteral("profile-row-phone"));
    QWidget* email = app->find(QStringLiteral("profile-row-email"));
    // Equal y values mean one shared line. That has to be false at 390 and 800 and true at 1280,
    // so at 800 the sections are already side by side while the rows are still stacked.
    QCOMPARE(phone->y() == email->y(), width >= 1024);
  }

  // Each layout in both languages, for a person to look at.
  void pictures() {
    for (const QLocale& locale : {QLocale(QLocale::Vietnamese), QLocale(QLocale::English)}) {
      for (int width : {390, 800, 1280}) {
        // A fresh fixture for each picture, because both the size and the locale are fixed when it
        // is made.
        auto app = profileAt(width, locale);
        app->go(QStringLiteral("/me/profile"));
        QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
        app->settle();
        // The first two letters of the locale name give the language, so the files are named like
        // profile-vi-390 and profile-en-1280.
        savePicture(app->window.get(), QStringLiteral("profile-%1-%2").arg(locale.name().left(2)).arg(width));
        // The dialog is pictured at one width only, which adds one file for each language.
        if (width == 800) {
          QVERIFY(app->click(QStringLiteral("profile-edit-contact")));
          QTRY_VERIFY(contactDialog(*app));
          app->settle();
          savePicture(app->window.get(), QStringLiteral("contact-dialog-%1").arg(locale.name().left(2)));
        }
      }
    }
  }

  void saveContactDetails_data() {
    QTest::addColumn<QString>("seededId");  // empty: the seed's own
    QTest::addColumn<QString>("phone");     // typed; empty: left as it is
    QTest::addColumn<std::optional<QString>>("address");
    QTest::addColumn<std::optional<QString>>("nationalId");
    QTest::addColumn<json>("sent");  // null: nothing is sent and a toast tells why
    // An empty optional means that the field is not touched. An optional that holds an empty
    // string means that it is cleared, which is a change and has to be sent.
    const std::optional<QString> same;
    // The trailing space is cut while the inner spaces stay, and the untouched address and id are
    // left out of the body.
    QTest::newRow("only the phone") << QString() << "0987 654 321 " << same << same << json{{"phone", "0987 654 321"}};
    // The phone goes along even when nobody typed in it, here with its seeded value. The cleared
    // address is sent as an empty string, not left out.
    QTest::newRow("address cleared") << QString() << QString() << std::optional<QString>(QString()) << same
                                     << json{{"phone", "0901234567"}, {"address", ""}};
    // The id is compared after the spaces around it are cut. It then equals the seeded
    // 079203001234, so it does not count as changed and is not sent.
    QTest::newRow("national id with spaces around")
        << QString() << QString() << same << std::optional<QString>(QStringLiteral(" 079203001234 "))
        << json{{"phone", "0901234567"}};
    // A stored id of 256 characters must not block a save that leaves it alone. The last row types
    // an id of the same length and is refused, so the length matters only for a changed id.
    QTest::newRow("unchanged 256-character id") << QString(256, QLatin1Char('9')) << "0911" << same << same
                                                << json{{"phone", "0911"}};
    // A default json value is null, which the test reads as a refusal in the dialog: one toast and
    // no request.
    QTest::newRow("33-character phone") << QString() << QString(33, QLatin1Char('1')) << same << same << json();
    QTest::newRow("changed 256-character id")
        << QString() << QString() << same << std::optional<QString>(QString(256, QLatin1Char('8'))) << json();
  }
  void saveContactDetails() {
    QFETCH(QString, seededId);
    QFETCH(QString, phone);
    QFETCH(std::optional<QString>, address);
    QFETCH(std::optional<QString>, nationalId);
    QFETCH(json, sent);
    auto app = profileAt(1280);
    // The seed is changed before the page loads, because the dialog fills its fields from the
    // loaded record.
    if (!seededId.isEmpty()) seededRecord(*app)["national_id"] = seededId.toStdString();
    QVERIFY(openContactDialog(*app));
    EditContactDetailsDialog* dialog = contactDialog(*app);
    QCOMPARE(field(*app, "contact-national-id")->text(), seededId.isEmpty() ? QStringLiteral("079203001234") : seededId);
    if (!phone.isEmpty()) typeInto(field(*app, "contact-phone"), phone);
    if (address) typeInto(field(*app, "contact-address"), *address);
    if (nationalId) typeInto(field(*app, "contact-national-id"), *nationalId);
    QVERIFY(app->click(QStringLiteral("contact-save")));
    if (sent.is_null()) {
      // The toast shows that the press on Save was handled. Without waiting for it, the count of
      // zero requests would also hold if nothing had happened yet.
      QTRY_COMPARE(toastCount(*app), 1);
      app->settle();
      QCOMPARE(requestsTo(*app, "PATCH", "/me/employee"), 0);
      // The same dialog object must still be on top and no longer saving, so the person can
      // correct the entry.
      QCOMPARE(contactDialog(*app), dialog);
      QVERIFY(!dialog->saving());
      return;
    }
    QTRY_COMPARE(requestsTo(*app, "PATCH", "/me/employee"), 1);
    // The whole body is compared, so a field that was sent without having changed fails the row as
    // well.
    QCOMPARE(app->standIn->requestsTo("PATCH", QStringLiteral("/me/employee")).at(0).json(), sent);
    QTRY_VERIFY(!OverlayHost::of(app->window.get())->topRoute());
    QCOMPARE(toastCount(*app), 0);
    // The expected phone is taken from the sent body, so each row that sends something has to hold
    // a phone. For the first row this is 0987 654 321, already trimmed.
    const QString shownPhone = QString::fromStdString(sent.at("phone").get<std::string>());
    QTRY_COMPARE(rowValue(*app, "profile-row-phone"), shownPhone);
  }

  void aFailedSaveKeepsTheDialog() {
    auto app = profileAt(800, QLocale(QLocale::Vietnamese));
    QVERIFY(openContactDialog(*app));
    // Queued for PATCH after the dialog is open, so loading the record is not affected and the
    // save is what meets the refusal.
    app->standIn->queueReplies("PATCH", QStringLiteral("/me/employee"),
                               {Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad"))});
    typeInto(field(*app, "contact-phone"), QStringLiteral("0900"));
    typeInto(field(*app, "contact-address"), QStringLiteral("Đà Nẵng"));
    QVERIFY(app->click(QStringLiteral("contact-save")));
    QTRY_COMPARE(toastCount(*app), 1);
    EditContactDetailsDialog* dialog = contactDialog(*app);
    QVERIFY(dialog);
    // A refusal must end the saving state and keep both typed values, so that Save can be pressed
    // again without typing anything anew.
    QVERIFY(!dialog->saving());
    QCOMPARE(field(*app, "contact-phone")->text(), QStringLiteral("0900"));
    QCOMPARE(field(*app, "contact-address")->text(), QStringLiteral("Đà Nẵng"));
    QVERIFY(app->find<PillButton>(QStringLiteral("contact-save"))->isEnabled());
    // An emptied phone disables Save.
    typeInto(field(*app, "contact-phone"), QString());
    QVERIFY(!app->find<PillButton>(QStringLiteral("contact-save"))->isEnabled());
  }

  // After a save the record stays on screen while it reloads.
  void aSavedContactKeepsTheRecordWhileItReloads() {
    auto app = profileAt(1280);
    QVERIFY(openContactDialog(*app));
    // The pointer turns null if the view is destroyed. The later comparisons therefore prove that
    // the same view object lived through the reload, not that a new one looks alike.
    QPointer<EmployeeRecordView> view = profileScreen(*app)->recordView();
    // Every reload is held (the save's own and the one of its data group).
    auto held = std::make_shared<QList<Responder>>();
    // Installed only after the first load, since a held GET would keep the page from ever reaching
    // the record.
    app->standIn->routeAsync("GET", QStringLiteral("/me/employee"),
                             [held](const Request&, Responder responder) { held->append(responder); });
    typeInto(field(*app, "contact-phone"), QStringLiteral("0977"));
    QVERIFY(app->click(QStringLiteral("contact-save")));
    QTRY_VERIFY(!held->isEmpty());
    QTRY_VERIFY(!OverlayHost::of(app->window.get())->topRoute());
    // Several rounds give an unwanted loading indicator the time to appear before its absence is
    // checked.
    for (int i = 0; i < 10; ++i) app->settle();
    QCOMPARE(recordState(*app), QStringLiteral("record"));
    QCOMPARE(profileScreen(*app)->recordView(), view.data());
    QVERIFY(!app->find(QStringLiteral("profile-record-loading")));
    // Copied after the PATCH went through, so it holds 0977. Erasing the key changes the copy and
    // leaves the seed as it is.
    json record = seededRecord(*app);
    record.erase("staff_id");
    // Each held request is answered, since the save can cause more than one reload and an open one
    // would leave its caller waiting.
    for (const Responder& responder : *held) responder.send(Reply::json(record));
    QTRY_COMPARE(rowValue(*app, "profile-row-phone"), QStringLiteral("0977"));
    QCOMPARE(profileScreen(*app)->recordView(), view.data());
  }

  // An identity change reloads through the indicator; staff-demo-2 has no record.
  void aSwitchShowsTheIndicatorThenTheEmptyState() {
    auto app = profileAt(1280);
    app->go(QStringLiteral("/me/profile"));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
    auto held = std::make_shared<QList<Responder>>();
    app->standIn->routeAsync("GET", QStringLiteral("/me/employee"),
                             [held](const Request&, Responder responder) { held->append(responder); });
    const std::shared_ptr<SessionController> controller = app->container->read(sessionControllerProvider);
    // The switch is started without waiting for its end, because its reload is held and the
    // loading state has to be seen in between.
    platform::spawn(controller->switchWorkplace(QStringLiteral("staff-demo-2")), QStringLiteral("[test] "));
    QTRY_VERIFY(!held->isEmpty());
    QTRY_COMPARE(recordState(*app), QStringLiteral("loading"));
    QVERIFY(isShown(*app, QStringLiteral("profile-record-loading")));
    // A 404 means that there is no record and leads to the empty state. A 400, as in the failure
    // case below, leads to the error state with its retry.
    for (Responder& responder : *held) responder.send(Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("none")));
    QTRY_VERIFY(!controller->workplaceChangeRunning());
    QTRY_COMPARE(recordState(*app), QStringLiteral("empty"));
    QCOMPARE(app->container->read(currentStaffProvider).staff->id, QStringLiteral("staff-demo-2"));
  }

  void aFailureShowsRetry() {
    auto app = profileAt(800);
    app->go(QStringLiteral("/me/profile"));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
    app->standIn->queueReplies("GET", QStringLiteral("/me/employee"),
                               {Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad"))});
    app->container->invalidate(employeeRecordProvider);
    QTRY_COMPARE(recordState(*app), QStringLiteral("error"));
    QVERIFY(app->click(QStringLiteral("error-retry-action")));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
  }

  void entryCardsNavigate_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("location");
    QTest::newRow("deletion request") << "profile-deletion-request" << "/me/account/delete";
    QTest::newRow("whole account") << "profile-identity-delete" << "/me/account/identity-delete";
  }
  void entryCardsNavigate() {
    QFETCH(QString, key);
    QFETCH(QString, location);
    auto app = profileAt(390);
    app->go(QStringLiteral("/me/profile"));
    QTRY_COMPARE(recordState(*app), QStringLiteral("record"));
    QVERIFY(app->click(key));
    QTRY_COMPARE(app->location(), location);
  }

  void aPrivacyLinkThatDoesNotOpenGivesTheAddress() {
    auto app = profileAt(800);
    app->go(QStringLiteral("/home"));
    QStringList opened;
    // The opener records the address and returns false, which plays a link that could not be
    // opened without starting a browser. The card is parented to the page so that the click helper
    // finds it.
    auto* card = new PrivacyPolicyCard(
        [&opened](const QString& url) {
          opened << url;
          return false;
        },
        QStringLiteral("https://corvel.example/privacy"), app->topPage());
    card->show();
    QVERIFY(app->click(QStringLiteral("profile-privacy-policy")));
    QCOMPARE(opened, QStringList{QStringLiteral("https://corvel.example/privacy")});
    QTRY_VERIFY(
        toastSays(*app, QStringLiteral("Could not open the page. Go directly to: https://corvel.example/privacy")));
  }

  // The page taken away while its write is on the way: nothing of it is touched once the reply
  // arrives, and nothing more shows.
  void pageGoneMidRequest_data() {
    QTest::addColumn<int>("status");
    // Both outcomes are tried, because success and refusal take different paths after the reply
    // and neither may touch the page that is gone.
    QTest::newRow("save contact details, saved") << 200;
    QTest::newRow("save contact details, refused") << 400;
  }
  void pageGoneMidRequest() {
    QFETCH(int, status);
    auto app = profileAt(800);
    QVERIFY(openContactDialog(*app));
    // The holder is shared with the route's handler, which fills it when the request arrives. The
    // test then decides when the answer goes out.
    auto held = std::make_shared<std::optional<Responder>>();
    app->standIn->routeAsync("PATCH", QStringLiteral("/me/employee"),
                             [held](const Request&, Responder responder) { *held = responder; });
    typeInto(field(*app, "contact-phone"), QStringLiteral("0966"));
    QVERIFY(app->click(QStringLiteral("contact-save")));
    QTRY_VERIFY(held->has_value());
    QPointer<QWidget> page = profileScreen(*app);
    app->go(QStringLiteral("/home"));
    // The pointer turning null proves that the page was destroyed, not just covered, before the
    // reply is sent.
    QTRY_VERIFY(!page);
    QTRY_VERIFY(!OverlayHost::of(app->window.get())->topRoute());
    json record = seededRecord(*app);
    record.erase("staff_id");
    (*held)->send(status == 200 ? Reply::json(record)
                                : Reply::error(status, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad")));
    // The late reply needs several rounds to travel through the app. Checking right after send()
    // could pass before anything had a chance to go wrong.
    for (int i = 0; i < 20; ++i) app->settle();
    QCOMPARE(app->location(), QStringLiteral("/home"));
    QCOMPARE(toastCount(*app), 0);
    QVERIFY(!OverlayHost::of(app->window.get())->topRoute());
  }
};

// The shared avatar: a picture flies from the avatar of the page that went to the one that came.
class MyAvatarHeroTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void flight_data() {
    QTest::addColumn<bool>("reduced");
    QTest::newRow("animations on") << false;
    QTest::newRow("reduced motion") << true;
  }
  void flight() {
    QFETCH(bool, reduced);
    QWidget window;
    window.resize(400, 400);
    setAnimationsDisabled(&window, reduced);
    auto* from = new QWidget(&window);
    // The two pages fill the upper and the lower half of the window, and the avatars differ in
    // size, 56 against 52, so the flight has a real distance and a change of size to cover.
    from->setGeometry(0, 0, 400, 200);
    auto* to = new QWidget(&window);
    to->setGeometry(0, 200, 400, 200);
    auto* first = new MyAvatarHero(new QLabel(QStringLiteral("A")), from);
    first->setGeometry(10, 10, 56, 56);
    auto* second = new MyAvatarHero(new QLabel(QStringLiteral("B")), to);
    second->setGeometry(200, 100, 52, 52);
    to->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first avatar has to be painted and its place known before its page is hidden, since the
    // picture flies from there.
    first->repaint();
    QTRY_VERIFY(first->lastPlace().isValid());
    from->hide();
    to->show();
    if (reduced) {
      // That no flight starts cannot be waited for, so a few rounds of events give it the chance
      // and the check follows.
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      QVERIFY(!second->isFlying());
      QVERIFY(second->avatar()->isVisible());
      return;
    }
    QTRY_VERIFY(second->isFlying());
    // The real avatar stays hidden while the picture is in the air, so that it is not seen twice,
    // and comes back when the flight ends.
    QVERIFY(!second->avatar()->isVisible());
    QTRY_VERIFY(!second->isFlying());
    QVERIFY(second->avatar()->isVisible());
  }
};

CORVEL_TEST(MyProfileScreenTest);
CORVEL_TEST(MyAvatarHeroTest);

#include "tst_my_profile_screen.moc"
