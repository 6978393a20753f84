#include "app/auth/login/form_error_banner.h"
#include "app/auth/register/consent_checks.h"
#include "app/auth/register/consent_row.h"
#include "app/auth/session_state.h"
#include "app/auth/token_store.h"
#include "app/core/config/app_settings.h"
#include "app/features/account/consent_link_row.h"
#include "app/features/account/terms_consent_screen.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "devservice/routes.h"
#include "tests/support/page_gone.h"
#include "tests/support/run_task.h"
#include "tests/features/account/shown_key.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <memory>

using namespace corvel;
using corvel::account_test::shown;
using corvel::devservice::Reply;
using corvel::test::HeldRoute;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;
using nlohmann::json;

namespace terms_consent_test {

const QString acceptPath = QStringLiteral("/me/terms/accept");

json& seededStaff(ScreenFixture& app) {
  for (json& staff : app.standIn->state().data()["staff"]) {
    if (staff.value("id", "") == test::StandIn::demoStaffId) return staff;
  }
  throw std::logic_error("no demo staff member");
}

// Signed in as the demo staff member, whom the service now asks to accept new terms.
std::unique_ptr<ScreenFixture> consentAt(int width, bool withStore = true, QLocale locale = QLocale(QLocale::English)) {
  ScreenOptions options;
  options.size = QSize(width, 900);
  options.locale = std::move(locale);
  options.withStore = withStore;
  auto app = std::make_unique<ScreenFixture>(options);
  json& staff = seededStaff(*app);
  staff["terms_required"] = true;
  // The option alone covers the app's side; the service's record loses its store as well, so that
  // the reply to an acceptance also describes a member without one.
  if (!withStore) staff.erase("store_id");
  app->container->notifier(termsRequiredProvider).set(true);
  app->settle();
  return app;
}

// Looks the page up afresh on each call, so the result follows navigation and must be tested for
// null while the page may not be there yet.
TermsConsentScreen* consentScreen(ScreenFixture& app) {
  return app.find<TermsConsentScreen>(QStringLiteral("terms-consent-screen"));
}

// Navigation may finish later than go() returns, so this polls until the page exists and is
// visible. It gives false after the wait runs out, and callers wrap it in QVERIFY to stop there
// instead of using a null page.
bool openConsent(ScreenFixture& app) {
  app.go(QStringLiteral("/consent"));
  return QTest::qWaitFor([&app] { return consentScreen(app) && consentScreen(app)->isVisible(); });
}

ConsentCheckbox* box(ScreenFixture& app, const char* key) {
  return app.find<ConsentCheckbox>(QString::fromLatin1(key));
}

int acceptRequests(ScreenFixture& app) { return int(app.standIn->requestsTo("POST", acceptPath).size()); }

// A missing tile counts as not interactive, so a misspelt key fails a check that expects true but
// would pass one that expects false.
bool interactive(ScreenFixture& app, const char* key) {
  auto* tile = app.find<PressableInkTile>(QString::fromLatin1(key));
  return tile && tile->isInteractive();
}

// Searches the labels of each result dialog under the window and accepts a part of a label's text.
// It tests that the dialog exists with that text, not that it is visible at this moment.
bool resultDialogSays(ScreenFixture& app, const QString& text) {
  for (const ResultDialog* dialog : app.window->findChildren<ResultDialog*>()) {
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text().contains(text)) return true;
    }
  }
  return false;
}

// Ticks both boxes and presses "Accept and continue".
bool tickBothAndAccept(ScreenFixture& app) {
  // The clicks toggle, so both boxes must be unticked beforehand; on ticked boxes this would
  // untick them. The chain stops at the first click that fails, and Accept is then not pressed.
  return app.click(QStringLiteral("consent-terms")) && app.click(QStringLiteral("consent-privacy")) &&
         app.click(QStringLiteral("consent-accept"));
}

// A 500 for the next acceptance.
void failNextAcceptance(ScreenFixture& app) {
  app.standIn->queueReplies("POST", acceptPath,
                            {Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom"))});
}

// A page of its own over the fixture's window, opening links with `opener`.
TermsConsentScreen* standaloneConsentPage(ScreenFixture& app, LinkOpener opener) {
  // The window is the parent and therefore owns the page; callers must not delete it. The page is
  // placed over the routed content and raised, so that clicks and lookups work without the router
  // being involved.
  auto* page = new TermsConsentScreen(std::move(opener), app.window.get());
  page->setGeometry(app.window->rect());
  page->show();
  page->raise();
  app.settle();
  return page;
}

}  // namespace terms_consent_test

using namespace terms_consent_test;

// The terms consent page on the stand-in.
class TermsConsentScreenTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once ahead of the other slots, so the test certificate authority is trusted
  // before the first fixture connects.
  void initTestCase() { test::trustTestCa(); }

  // Asks for "/orders" and expects to end on "/consent": the redirect comes from the raised terms
  // flag, not from the address asked for. The rest checks the untouched page, with its labels,
  // accessible names and no message yet.
  void theRouterKeepsTheStaffMemberOnThePage() {
    auto app = consentAt(1280);
    app->go(QStringLiteral("/orders"));
    QTRY_COMPARE(app->location(), QStringLiteral("/consent"));
    QCOMPARE(app->topPageKey(), QStringLiteral("terms-consent-screen"));
    QVERIFY(shown(*app, "consent-accept"));
    QCOMPARE(box(*app, "consent-terms")->label(), QStringLiteral("I agree to Corvel's Terms of Service"));
    QCOMPARE(box(*app, "consent-privacy")->label(), QStringLiteral("I agree to Corvel's Privacy Policy"));
    QCOMPARE(app->find(QStringLiteral("consent-read-terms"))->accessibleName(),
             QStringLiteral("Read: Terms of service"));
    QCOMPARE(app->find(QStringLiteral("consent-read-privacy"))->accessibleName(),
             QStringLiteral("Read: Privacy policy"));
    QVERIFY(!shown(*app, "consent-tick-both"));
    QVERIFY(!shown(*app, "consent-error"));
    // Deletion must be marked as destructive and support must not, so the pair of checks also
    // catches a style given to both rows.
    QVERIFY(app->find<ConsentLinkRow>(QStringLiteral("consent-delete"))->isDestructive());
    QVERIFY(!app->find<ConsentLinkRow>(QStringLiteral("consent-support"))->isDestructive());
    QCOMPARE(app->find(QStringLiteral("consent-delete-guide"))->accessibleName(),
             QStringLiteral("Account & data deletion guide"));
  }

  void anUntickedBoxStopsTheAcceptance() {
    auto app = consentAt(1280);
    QVERIFY(openConsent(*app));
    // One box is ticked on purpose: the error must then mark the privacy box alone and leave the
    // terms box without a border of its own.
    QVERIFY(app->click(QStringLiteral("consent-terms")));
    QVERIFY(box(*app, "consent-terms")->value());
    QVERIFY(app->click(QStringLiteral("consent-accept")));
    QVERIFY(shown(*app, "consent-tick-both"));
    QVERIFY(box(*app, "consent-privacy")->showsError());
    // Colour and width are read from the target look straight after the click, with no wait for
    // the box's motion to end.
    QCOMPARE(box(*app, "consent-privacy")->targetLook().border, QColor::fromRgb(palette::danger));
    QCOMPARE(box(*app, "consent-privacy")->targetLook().borderWidth, ConsentCheckbox::errorBorder);
    QVERIFY(!box(*app, "consent-terms")->showsError());
    // A request sent by mistake would need time to arrive. Settling first gives it that time;
    // without it a count of zero could simply be early.
    app->settle();
    QCOMPARE(acceptRequests(*app), 0);
    // Ticking the other box lifts both the red border and the message, without a new Accept.
    QVERIFY(app->click(QStringLiteral("consent-privacy")));
    QVERIFY(!box(*app, "consent-privacy")->showsError());
    QCOMPARE(box(*app, "consent-privacy")->targetLook().borderWidth, ConsentCheckbox::restBorder);
    QVERIFY(!shown(*app, "consent-tick-both"));
    // Unticking it again shows both once more: the errors stay on while the page lives.
    QVERIFY(app->click(QStringLiteral("consent-privacy")));
    QVERIFY(shown(*app, "consent-tick-both"));
    QVERIFY(box(*app, "consent-privacy")->showsError());
  }

  void whileTheRequestRunsOnlyTheWaysOutWork() {
    auto app = consentAt(1280);
    QVERIFY(openConsent(*app));
    // The hold must be in place before Accept is pressed. It keeps the reply back, which leaves
    // the page in its busy state for as long as the checks below need.
    HeldRoute held(app->standIn.service(), "POST", acceptPath);
    QVERIFY(tickBothAndAccept(*app));
    QVERIFY(held.waitForRequest());
    TermsConsentScreen* page = consentScreen(*app);
    QVERIFY(page->isBusy());
    QVERIFY(!app->find<PrimaryButton>(QStringLiteral("consent-accept"))->isInteractive());
    QVERIFY(app->find(QStringLiteral("consent-accept-spinner")));
    QVERIFY(!app->find<SecondaryButton>(QStringLiteral("consent-logout"))->isInteractive());
    QVERIFY(!box(*app, "consent-terms")->isInteractive());
    // These five lead away from the page or open a document, so they stay usable while the request
    // runs. The key is passed to QVERIFY2 as the message, which names the tile that failed.
    for (const char* key :
         {"consent-support", "consent-delete", "consent-delete-guide", "consent-read-terms", "consent-read-privacy"}) {
      QVERIFY2(interactive(*app, key), key);
    }
    // A second Accept while the first runs sends nothing.
    test::runTask(page->submitConsent());
    app->settle();
    QCOMPARE(held.held(), 1);
    QCOMPARE(app->standIn->requestsTo("POST", acceptPath).at(0).json(),
             (json{{"accepted_terms", true}, {"accepted_privacy", true}}));
    // The service's own answer: new tokens, the flag lowered.
    seededStaff(*app)["terms_required"] = false;
    held.release(devservice::signInReply(app->standIn->state(), seededStaff(*app)));
    QTRY_COMPARE(app->location(), QStringLiteral("/home"));
    QVERIFY(!app->container->read(termsRequiredProvider));
    QCOMPARE(acceptRequests(*app), 1);
  }

  // The store decides where an accepted member goes next: "/home" with one, "/no-store" without.
  void acceptingLeavesThePage_data() {
    QTest::addColumn<bool>("withStore");
    QTest::addColumn<QString>("location");
    QTest::newRow("with a store") << true << QStringLiteral("/home");
    QTest::newRow("without a store") << false << QStringLiteral("/no-store");
  }
  void acceptingLeavesThePage() {
    QFETCH(bool, withStore);
    QFETCH(QString, location);
    auto app = consentAt(800, withStore);
    QVERIFY(openConsent(*app));
    // Taken before Accept, because the session's token is replaced by the reply and the old one is
    // needed for both comparisons below.
    const QString oldToken = app->accessToken();
    // Ticks in the opposite order to tickBothAndAccept, which shows that the order of the two
    // boxes does not matter.
    QVERIFY(app->click(QStringLiteral("consent-privacy")));
    QVERIFY(app->click(QStringLiteral("consent-terms")));
    QVERIFY(app->click(QStringLiteral("consent-accept")));
    QTRY_COMPARE(app->location(), location);
    QVERIFY(!app->container->read(termsRequiredProvider));
    // The default of true makes a missing key fail too: the service must have stored an explicit
    // false.
    QCOMPARE(seededStaff(*app).value("terms_required", true), false);
    // The session runs on the tokens of the answer.
    const QList<devservice::Request> sent = app->standIn->requestsTo("POST", acceptPath);
    QCOMPARE(sent.size(), 1);
    // The request itself still carries the old token, while the token store must hold a different
    // one once the reply has been taken in.
    QCOMPARE(sent.at(0).bearerToken(), oldToken);
    QVERIFY(app->container->read(currentStaffProvider).signedIn());
    QVERIFY(test::runTask(app->tokens->readAccessToken()) != std::optional<QString>(oldToken));
    QCOMPARE(app->container->read(currentStaffProvider).hasStore(), withStore);
  }

  void aFailedRequestShowsItsMessageUntilTheNextAccept() {
    auto app = consentAt(1280);
    QVERIFY(openConsent(*app));
    failNextAcceptance(*app);
    QVERIFY(tickBothAndAccept(*app));
    QTRY_VERIFY(shown(*app, "consent-error"));
    QCOMPARE(app->find<FormErrorBanner>(QStringLiteral("consent-error"))->text(),
             QStringLiteral("The server is having issues. Please try again shortly."));
    TermsConsentScreen* page = consentScreen(*app);
    // A failure keeps both ticks, so the user can press Accept again at once. The terms flag also
    // stays raised, which is why the location is still "/consent".
    QVERIFY(page->termsTicked());
    QVERIFY(page->privacyTicked());
    QVERIFY(!page->isBusy());
    QVERIFY(app->find<PrimaryButton>(QStringLiteral("consent-accept"))->isInteractive());
    QVERIFY(app->find<SecondaryButton>(QStringLiteral("consent-logout"))->isInteractive());
    QCOMPARE(app->location(), QStringLiteral("/consent"));
    QVERIFY(app->container->read(termsRequiredProvider));
    // Unticking does not clear it; the next Accept does, in both of its branches.
    QVERIFY(app->click(QStringLiteral("consent-terms")));
    QVERIFY(shown(*app, "consent-error"));
    // With the terms box unticked this Accept stops at the check and sends nothing, yet it still
    // removes the old banner and shows the tick message in its place.
    QVERIFY(app->click(QStringLiteral("consent-accept")));
    QVERIFY(!shown(*app, "consent-error"));
    QVERIFY(shown(*app, "consent-tick-both"));
  }

  void aRetryAfterAFailureClearsTheMessageAsItStarts() {
    auto app = consentAt(1280);
    QVERIFY(openConsent(*app));
    failNextAcceptance(*app);
    QVERIFY(tickBothAndAccept(*app));
    QTRY_VERIFY(shown(*app, "consent-error"));
    // Set up after the first failure, so that the retry is the request being held. The moment
    // between the start of the retry and its answer can then be examined: the banner must already
    // be gone.
    HeldRoute held(app->standIn.service(), "POST", acceptPath);
    QVERIFY(app->click(QStringLiteral("consent-accept")));
    QVERIFY(held.waitForRequest());
    QVERIFY(!shown(*app, "consent-error"));
    held.release(Reply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("boom")));
    QTRY_VERIFY(shown(*app, "consent-error"));
  }

  // The terms flag stays raised when the click is made. The support and deletion rows therefore
  // also show that the router lets those two addresses through, while it turns "/orders" back to
  // "/consent".
  void theWaysOutLeadWhereTheySay_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("location");
    QTest::newRow("support") << "consent-support"
                             << "/me/support";
    QTest::newRow("delete the account") << "consent-delete"
                                        << "/me/account/identity-delete";
    QTest::newRow("logout") << "consent-logout"
                            << "/login";
  }
  void theWaysOutLeadWhereTheySay() {
    QFETCH(QString, key);
    QFETCH(QString, location);
    auto app = consentAt(1280);
    QVERIFY(openConsent(*app));
    QVERIFY(app->click(key));
    QTRY_COMPARE(app->location(), location);
  }

  void aPageThatDoesNotOpenGivesItsAddress_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    // The expected addresses are read from the same settings as the app's, so the rows stay right
    // when the configuration changes.
    const AppSettings settings = readAppSettings();
    QTest::newRow("terms") << "consent-read-terms" << settings.termsUrl;
    QTest::newRow("privacy") << "consent-read-privacy" << settings.privacyUrl;
    QTest::newRow("deletion guide") << "consent-delete-guide" << settings.deletionGuideUrl;
  }
  void aPageThatDoesNotOpenGivesItsAddress() {
    QFETCH(QString, key);
    QFETCH(QString, address);
    // Without terms to accept the router stays off "/consent": the keys are the page's own.
    ScreenOptions options;
    options.locale = QLocale(QLocale::English);
    auto app = std::make_unique<ScreenFixture>(options);
    QStringList opened;
    // The opener records the address and returns false, which tells the page that nothing was
    // opened. No browser is started by the test.
    standaloneConsentPage(*app, [&opened](const QString& url) {
      opened << url;
      return false;
    });
    QVERIFY(app->click(key));
    // Comparing the whole list checks the number of calls as well as the address: a second attempt
    // to open the page would fail here.
    QCOMPARE(opened, QStringList{address});
    QTRY_VERIFY(resultDialogSays(*app, QStringLiteral("Could not open the page. Go directly to: ") + address));
  }

  void thePageStandsInACardFromTabletWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("card");
    QTest::newRow("phone") << 390 << false;
    QTest::newRow("tablet") << 800 << true;
    QTest::newRow("desktop") << 1280 << true;
  }
  void thePageStandsInACardFromTabletWidth() {
    QFETCH(int, width);
    QFETCH(bool, card);
    auto app = consentAt(width);
    QVERIFY(openConsent(*app));
    QCOMPARE(consentScreen(*app)->inCard(), card);
    QWidget* column = app->find(QStringLiteral("consent-card"));
    // The limit on the column holds at all three widths, also on the phone where there is no card.
    QVERIFY(column->width() <= TermsConsentScreen::maxColumnWidth);
    const int padding = column->layout()->contentsMargins().left();
    // From 1024 pixels on the wider padding applies: 1280 expects the desktop value and 800 the
    // tablet value. At 390 there is no card and the padding is left unchecked.
    if (card) QCOMPARE(padding, width >= 1024 ? TermsConsentScreen::desktopPadding : TermsConsentScreen::tabletPadding);
  }

  // Each layout in both languages, and the page with its two messages, for a person to look at.
  void pictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    // Without a target folder the slot is reported as skipped, so an ordinary run writes no files.
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Vietnamese)}) {
      for (const int width : {390, 800, 1280}) {
        auto app = consentAt(width, true, locale);
        QVERIFY(openConsent(*app));
        // The first two letters of the locale's name go into the file name: English at 390 gives
        // "/consent-en-390". The leading slash joins it to the folder.
        const QString name = QStringLiteral("/consent-%1-%2").arg(locale.name().left(2)).arg(width);
        app->window->grab().save(folder + name + QStringLiteral(".png"));
        failNextAcceptance(*app);
        QVERIFY(tickBothAndAccept(*app));
        QTRY_VERIFY(shown(*app, "consent-error"));
        // The box is unticked without another Accept, because a further press would clear the
        // banner that this picture is meant to show.
        QVERIFY(app->click(QStringLiteral("consent-privacy")));
        // Waits for the box to finish its animation, so the saved picture does not catch it
        // halfway.
        QTRY_VERIFY(!box(*app, "consent-privacy")->motion()->isRunning());
        app->window->grab().save(folder + name + QStringLiteral("-errors.png"));
      }
    }
  }
};

CORVEL_TEST(TermsConsentScreenTest);

#include "tst_terms_consent_screen.moc"
