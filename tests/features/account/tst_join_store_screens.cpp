#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/features/account/add_phone_dialog.h"
#include "app/features/account/invite_preview_dialog.h"
#include "app/features/account/join_store_scan_sheet.h"
#include "app/features/account/no_store_screen.h"
#include "app/features/account/open_join_store_scanner.h"
#include "app/features/support/support_providers.h"
#include "app/ui/app_text_field.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/text_link_button.h"
#include "devservice/routes.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace join_screens_test {

const QString fallbackEn = QStringLiteral("Cannot reach the server. Please check your connection and try again.");

// The surface of the route on top once it has finished opening, or what it holds of that type.
template <typename T>
T* onTop(ScreenFixture& app) {
  ModalRoute* route = OverlayHost::of(app.window.get())->topRoute();
  if (!route || !route->surface() || route->isOpening() || route->isShowingSnapshot()) return nullptr;
  if (auto* surface = qobject_cast<T*>(route->surface())) return surface;
  return route->surface()->findChild<T*>();
}

bool nothingOnTop(ScreenFixture& app) { return OverlayHost::of(app.window.get())->routes().isEmpty(); }

// The no-store page of the demo person, who has no store in this session. With a phone the sheet
// opens without the phone prompt.
std::unique_ptr<ScreenFixture> noStorePage(bool withPhone, QSize size = {1280, 800},
                                           QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.withStore = false;
  options.size = size;
  options.locale = std::move(locale);
  auto app = std::make_unique<ScreenFixture>(options);
  app->standIn->state().data()["platform_accounts"][0]["has_phone"] = withPhone;
  app->go(QStringLiteral("/no-store"));
  return app;
}

NoStoreScreen* noStore(ScreenFixture& app) { return app.find<NoStoreScreen>(QStringLiteral("no-store-screen")); }

qsizetype requests(ScreenFixture& app, const char* method, const char* path) {
  return app.standIn->requestsTo(method, QString::fromLatin1(path)).size();
}

QString resultMessage(ScreenFixture& app) {
  auto* dialog = onTop<ResultDialog>(app);
  auto* message = dialog ? dialog->findChild<QLabel*>(QStringLiteral("result-dialog-message")) : nullptr;
  return message ? message->text() : QString();
}

QString labelText(ScreenFixture& app, const char* key) {
  auto* label = app.find<QLabel>(QString::fromLatin1(key));
  return label ? label->text() : QString();
}

// Opens the sheet from the page and types the code into it.
bool enterCode(ScreenFixture& app, const QString& code) {
  if (!app.click(QStringLiteral("no-store-scan"))) return false;
  if (!QTest::qWaitFor([&app] { return onTop<JoinStoreScanSheet>(app) != nullptr; })) return false;
  return app.type(QStringLiteral("qr-scan-manual-field"), code);
}

bool submitIsEnabled(ScreenFixture& app) {
  auto* submit = app.find<PressableInkTile>(QStringLiteral("qr-scan-submit"));
  return submit && submit->isInteractive();
}

}  // namespace join_screens_test

using namespace join_screens_test;

class NoStoreScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void texts_data() {
    QTest::addColumn<bool>("leftStaff");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("support");
    QTest::newRow("no longer on the staff, though named")
        << true << "Lan" << 0 << "You are no longer on this restaurant's staff"
        << "Your Corvel account is still yours — only your job at that restaurant has ended, and that restaurant's "
           "payslips can no longer be opened in the app. Ask a manager for a new invite code to join again."
        << "Need help? Message Corvel Support";
    QTest::newRow("welcome by name, 3 unread")
        << false << "Lan" << 3 << "You have not joined a restaurant yet"
        << "Welcome, Lan. Your account is ready — ask your manager for an invite code, then scan it to start working."
        << "Need help? Message Corvel Support · 3 unread";
    QTest::newRow("an empty name") << false << "" << 1 << "You have not joined a restaurant yet"
                                   << "Welcome, . Your account is ready — ask your manager for an invite code, then "
                                      "scan it to start working."
                                   << "Need help? Message Corvel Support · 1 unread";
  }
  void texts() {
    QFETCH(bool, leftStaff);
    QFETCH(QString, fullName);
    QFETCH(int, unread);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, support);
    ScreenOptions options;
    options.withStore = false;
    options.locale = QLocale(QLocale::English);
    options.overrides.push_back(supportUnreadCountProvider.overrideWithValue(unread));
    ScreenFixture app(options);
    Staff staff = *app.staff();
    staff.fullName = fullName;
    corvel::test::setSignedInState(*app.container, staff, {});
    app.container->notifier(noStoreJoinedProvider).set(leftStaff);
    app.go(QStringLiteral("/no-store"));
    QTRY_VERIFY(noStore(app));
    QTRY_COMPARE(noStore(app)->titleText(), title);
    QCOMPARE(noStore(app)->bodyText(), body);
    QCOMPARE(app.find<TextLinkButton>(QStringLiteral("no-store-support"))->text(), support);
  }

  // Without a current staff member (the page outside a session) the welcome carries no name.
  void textWithoutStaff() {
    ScreenOptions options;
    options.signedIn = false;
    options.locale = QLocale(QLocale::Vietnamese);
    ScreenFixture app(options);
    NoStoreScreen screen(app.window.get());
    QCOMPARE(screen.titleText(), QStringLiteral("Bạn chưa vào quán nào"));
    QCOMPARE(screen.bodyText(),
             QStringLiteral("Tài khoản của bạn đã sẵn sàng. Xin quản lý một mã mời rồi quét mã để bắt đầu làm việc."));
  }

  // The whole road: the phone prompt, the sheet, the invite, the join, then the home page with the
  // success dialog over it.
  void aJoinEndsOnTheHomePage() {
    auto app = noStorePage(false);
    QVERIFY(app->click(QStringLiteral("no-store-scan")));
    QTRY_VERIFY(onTop<AddPhoneDialog>(*app));
    QVERIFY(app->type(QStringLiteral("add-phone-field"), QStringLiteral("  0901234567 ")));
    QVERIFY(app->click(QStringLiteral("add-phone-save")));
    QTRY_VERIFY(onTop<JoinStoreScanSheet>(*app));
    QCOMPARE(app->standIn->requestsTo("PATCH", QStringLiteral("/me/account/contact")).at(0).json(),
             (json{{"phone", "0901234567"}}));
    QVERIFY(app->type(QStringLiteral("qr-scan-manual-field"), QStringLiteral("sinv_may_demo")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QCOMPARE(onTop<InvitePreviewDialog>(*app)->titleLabel()->text(),
             QStringLiteral("Quán Bếp Nhà Mây invites you to join"));
    QCOMPARE(labelText(*app, "invite-terms-position"), QStringLiteral("Phục vụ"));
    QCOMPARE(labelText(*app, "invite-terms-department"), QStringLiteral("Sảnh"));
    QCOMPARE(labelText(*app, "invite-terms-pay"), QStringLiteral("25.000 per hour (the position's rate)"));
    QCOMPARE(labelText(*app, "invite-terms-features"), QStringLiteral("2 features in this shop"));
    QVERIFY(!labelText(*app, "invite-terms-job").isEmpty());
    QCOMPARE(requests(*app, "POST", "/me/join-store"), 0);
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_COMPARE(resultMessage(*app), QStringLiteral("You have joined Quán Bếp Nhà Mây."));
    QVERIFY(app->location() != QLatin1String("/no-store"));
    const CurrentStaff current = app->container->read(currentStaffProvider);
    QCOMPARE(current.staff->storeId, std::optional<QString>(QStringLiteral("store-demo-3")));
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/me/join-store")).at(0).json(),
             (json{{"code", "sinv_may_demo"}}));
    QVERIFY(app->click(QStringLiteral("result-dialog-continue")));
    QTRY_VERIFY(nothingOnTop(*app));
  }

  void decliningSendsNoJoin() {
    auto app = noStorePage(true);
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_moi")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QCOMPARE(labelText(*app, "invite-terms-pay"),
             QStringLiteral("The shop has not set a rate — ask them before accepting"));
    QCOMPARE(labelText(*app, "invite-terms-features"), QStringLiteral("1 features in this shop"));
    QVERIFY(!app->find(QStringLiteral("invite-terms-department")));
    QVERIFY(app->click(QStringLiteral("invite-terms-decline")));
    QTRY_VERIFY(nothingOnTop(*app));
    QTRY_VERIFY(!noStore(*app)->busy());
    QCOMPARE(requests(*app, "POST", "/me/join-store"), 0);
    QVERIFY(!noStore(*app)->error());
    QVERIFY(app->find(QStringLiteral("no-store-error"))->isHidden());
    QCOMPARE(app->location(), QStringLiteral("/no-store"));
  }

  // The store wants a phone: one prompt, one more try; its refusal shows and nothing asks again.
  void aSecondPhoneRefusalIsShown() {
    auto app = noStorePage(false);
    // The account reads as having a phone, so the sheet opens without the prompt.
    app->standIn.service().queueReplies(
        "GET", QStringLiteral("/me/account"),
        {Reply::json(
            {{"reauth_methods", {"password"}}, {"has_identity", true}, {"has_phone", true}, {"workplace_count", 2}})});
    devservice::failNthWrite(app->standIn.service(), "POST", QStringLiteral("/me/join-store"), 2,
                             Reply::error(409, QStringLiteral("PHONE_REQUIRED_TO_JOIN"), QStringLiteral("again")));
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_demo")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_VERIFY(onTop<AddPhoneDialog>(*app));
    QCOMPARE(requests(*app, "POST", "/me/join-store"), 1);
    QVERIFY(app->type(QStringLiteral("add-phone-field"), QStringLiteral("0901234567")));
    QVERIFY(app->click(QStringLiteral("add-phone-save")));
    QTRY_VERIFY(!noStore(*app)->busy());
    QCOMPARE(requests(*app, "POST", "/me/join-store"), 2);
    QCOMPARE(requests(*app, "PATCH", "/me/account/contact"), 1);
    QCOMPARE(*noStore(*app)->error(),
             QStringLiteral("The store needs your phone number before you can join. Add it, then scan the invite "
                            "code again — the code is still valid."));
    QVERIFY(app->find(QStringLiteral("no-store-error"))->isVisible());
    QTRY_VERIFY(nothingOnTop(*app));
    QVERIFY(!noStore(*app)->tokenStale());
    QVERIFY(app->find(QStringLiteral("no-store-scan"))->isVisible());
  }

  // An account without an identity record: no prompt before the sheet; in the join's prompt a
  // number over the limit is refused without a request, and the server's refusal stays in the
  // dialog until Cancel, which ends the join quietly.
  void aPhoneThatCannotBeSaved() {
    auto app = noStorePage(false);
    app->standIn->state().data()["platform_accounts"][0]["has_identity"] = false;
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_demo")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_VERIFY(onTop<AddPhoneDialog>(*app));
    AddPhoneDialog* dialog = onTop<AddPhoneDialog>(*app);
    QVERIFY(app->type(QStringLiteral("add-phone-field"), QString(33, QLatin1Char('9'))));
    QCOMPARE(app->find<AppTextField>(QStringLiteral("add-phone-field"))->errorShown(),
             std::optional<QString>(QStringLiteral("Too long: at most 32 characters (you have 33).")));
    QVERIFY(app->click(QStringLiteral("add-phone-save")));
    QCOMPARE(dialog->errorText(), QStringLiteral("Too long: at most 32 characters (you have 33)."));
    QCOMPARE(requests(*app, "PATCH", "/me/account/contact"), 0);
    QVERIFY(app->type(QStringLiteral("add-phone-field"), QStringLiteral("0901234567")));
    QVERIFY(app->click(QStringLiteral("add-phone-save")));
    QTRY_COMPARE(dialog->errorText(),
                 QStringLiteral("This account has no identity record yet, so the phone number cannot be saved. Please "
                                "contact support."));
    QVERIFY(!dialog->saving());
    QCOMPARE(requests(*app, "PATCH", "/me/account/contact"), 1);
    QVERIFY(app->click(QStringLiteral("add-phone-cancel")));
    QTRY_VERIFY(!noStore(*app)->busy());
    QVERIFY(!noStore(*app)->error());
    QCOMPARE(requests(*app, "POST", "/me/join-store"), 1);
  }

  void joinedButTokenStaleLeavesTheWaysOut() {
    auto app = noStorePage(true);
    app->standIn.service().queueReplies(
        "POST", QStringLiteral("/me/join-store"),
        {Reply::error(409, QStringLiteral("JOINED_BUT_TOKEN_STALE"), QStringLiteral("sign in again"))});
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_demo")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_VERIFY(noStore(*app)->tokenStale());
    QTRY_VERIFY(!noStore(*app)->busy());
    QVERIFY(noStore(*app)->error()->startsWith(QStringLiteral("You have joined the restaurant, but your session")));
    QVERIFY(app->find(QStringLiteral("no-store-scan"))->isHidden());
    QVERIFY(app->find(QStringLiteral("no-store-paste-hint"))->isHidden());
    for (const char* key : {"no-store-error", "no-store-support", "no-store-logout", "no-store-delete-account"}) {
      QVERIFY2(app->find(QString::fromLatin1(key))->isVisible(), key);
      QVERIFY2(app->find(QString::fromLatin1(key))->isEnabled(), key);
    }
    QCOMPARE(app->location(), QStringLiteral("/no-store"));
  }

  void aJoinReplyWithoutTokenShowsTheFallback() {
    auto app = noStorePage(true);
    app->standIn.service().queueReplies("POST", QStringLiteral("/me/join-store"),
                                         {Reply::json({{"store_name", "Mây"}, {"refresh_token", "r"}})});
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_demo")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    QVERIFY(app->click(QStringLiteral("invite-terms-accept")));
    QTRY_VERIFY(noStore(*app)->error());
    QCOMPARE(*noStore(*app)->error(), fallbackEn);
    QVERIFY(!noStore(*app)->tokenStale());
    QVERIFY(!app->container->read(currentStaffProvider).hasStore());
  }

  void theLinksLeadOut_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("location");
    QTest::newRow("support") << "no-store-support"
                             << "/me/support";
    QTest::newRow("delete") << "no-store-delete-account"
                            << "/me/account/identity-delete";
    QTest::newRow("logout") << "no-store-logout"
                            << "/login";
  }
  void theLinksLeadOut() {
    QFETCH(QString, key);
    QFETCH(QString, location);
    auto app = noStorePage(true);
    QVERIFY(app->click(key));
    QTRY_COMPARE(app->location(), location);
  }
};

// The invite sheet and how it is opened.
class JoinStoreScanSheetTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { corvel::test::trustTestCa(); }

  void twoQuickTapsHandOverOnce() {
    auto app = noStorePage(true);
    QVERIFY(enterCode(*app, QStringLiteral("sinv_may_moi")));
    QWidget* submit = app->find(QStringLiteral("qr-scan-submit"));
    QTest::mouseClick(submit, Qt::LeftButton);
    QTest::mouseClick(submit, Qt::LeftButton);
    QTRY_VERIFY(onTop<InvitePreviewDialog>(*app));
    app->settle();
    QCOMPARE(requests(*app, "POST", "/me/invite-preview"), 1);
  }

  void spacesAreTrimmedAndSpacesAloneDoNothing() {
    auto app = noStorePage(true);
    QVERIFY(enterCode(*app, QStringLiteral("   ")));
    QVERIFY(!submitIsEnabled(*app));
    QVERIFY(!onTop<JoinStoreScanSheet>(*app)->warningShown());
    QVERIFY(app->type(QStringLiteral("qr-scan-manual-field"), QStringLiteral("  sinv_may_used  ")));
    QVERIFY(submitIsEnabled(*app));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_VERIFY(noStore(*app)->error());
    QCOMPARE(app->standIn->requestsTo("POST", QStringLiteral("/me/invite-preview")).at(0).json(),
             (json{{"code", "sinv_may_used"}}));
    QCOMPARE(*noStore(*app)->error(),
             QStringLiteral("This code has already been used. If it was not you, tell your manager now and ask for a "
                            "new code."));
  }

  void pastingFromTheClipboard() {
    auto app = noStorePage(true);
    QVERIFY(enterCode(*app, QString()));
    JoinStoreScanSheet* sheet = onTop<JoinStoreScanSheet>(*app);
    QGuiApplication::clipboard()->clear();
    QVERIFY(app->click(QStringLiteral("qr-scan-paste")));
    QCOMPARE(app->find<AppTextField>(QStringLiteral("qr-scan-manual-field"))->text(), QString());
    QVERIFY(!submitIsEnabled(*app));
    QGuiApplication::clipboard()->setText(QStringLiteral("  hello  "));
    QVERIFY(app->click(QStringLiteral("qr-scan-paste")));
    QCOMPARE(app->find<AppTextField>(QStringLiteral("qr-scan-manual-field"))->text(), QStringLiteral("hello"));
    QVERIFY(sheet->warningShown());
    QVERIFY(submitIsEnabled(*app));
    QVERIFY(!sheet->handedOver());
    // Not an invite's shape, but still handed over.
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QTRY_COMPARE(requests(*app, "POST", "/me/invite-preview"), 1);
    QTRY_COMPARE(*noStore(*app)->error(),
                 QStringLiteral("That code does not work. Check it again, or ask the restaurant for a new one."));
  }

  // The account read does not answer within the limit: no prompt, and the sheet opens.
  void aSlowAccountOpensTheSheetWithoutAPrompt() {
    auto app = noStorePage(false);
    HeldRoute account(app->standIn.service(), "GET", QStringLiteral("/me/account"));
    platform::VirtualScheduler clock;
    QStringList handed;
    const InviteCodeHandler onCode = [&handed](QString code) { handed.append(code); };
    platform::spawn(openJoinStoreScanner(app->topPage(), onCode, clock), QStringLiteral("[test] "));
    QVERIFY(account.waitForRequest());
    clock.advance(phoneCheckLimit - std::chrono::milliseconds(1));
    app->settle();
    QVERIFY(nothingOnTop(*app));
    clock.advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(onTop<JoinStoreScanSheet>(*app));
    QVERIFY(!onTop<AddPhoneDialog>(*app));
    JoinStoreScanSheet* sheet = onTop<JoinStoreScanSheet>(*app);
    QVERIFY(!sheet->isSlow());
    clock.advance(scanSheetSlowAfter);
    QVERIFY(sheet->isSlow());
    QVERIFY(app->type(QStringLiteral("qr-scan-manual-field"), QStringLiteral(" sinv_x ")));
    QVERIFY(app->click(QStringLiteral("qr-scan-submit")));
    QCOMPARE(handed, QStringList{QStringLiteral("sinv_x")});
    QTRY_VERIFY(nothingOnTop(*app));
    account.release(Reply::json({{"workplace_count", 2}, {"has_phone", false}}));
    app->settle();
  }

  void closingThePromptOpensNoSheet() {
    auto app = noStorePage(false);
    QVERIFY(app->click(QStringLiteral("no-store-scan")));
    QTRY_VERIFY(onTop<AddPhoneDialog>(*app));
    QVERIFY(app->click(QStringLiteral("add-phone-cancel")));
    QTRY_VERIFY(nothingOnTop(*app));
    app->settle();
    QVERIFY(nothingOnTop(*app));
    QVERIFY(!noStore(*app)->busy());
    // The page's button works again.
    QVERIFY(app->click(QStringLiteral("no-store-scan")));
    QTRY_VERIFY(onTop<AddPhoneDialog>(*app));
  }
};

CORVEL_TEST(NoStoreScreenTest);
CORVEL_TEST(JoinStoreScanSheetTest);

#include "tst_join_store_screens.moc"
