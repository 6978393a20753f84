#include "app/auth/login/login_screen.h"
#include "app/auth/login/support_contact_card.h"
#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_contact_panel.h"
#include "app/features/support/support_contact_row.h"
#include "app/features/support/support_init.h"
#include "app/features/support/support_providers.h"
#include "app/root/root_init.h"
#include "app/ui/plain_label.h"
#include "platform/reactive/consumer.h"
#include "tests/support/json_metatype.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_ca.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

using namespace corvel;
using corvel::devservice::Reply;
using corvel::devservice::Request;
using nlohmann::json;

// Lets a scripted reply be a column of a data table. The macro has to stand at global scope, ahead
// of the first addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(corvel::devservice::Reply)

namespace {

const json fullSupportContact{
    {"email", "hotro@corvel.vn"}, {"phone", "1900 6868"}, {"zalo", "Corvel Hỗ trợ"}, {"hours", "8:00–22:00"}};

// A missing widget and a hidden one both give false. isVisibleTo also takes hidden parents below
// root into account, so a label inside a hidden panel counts as not shown.
bool supportShownIn(const QWidget* root, const char* key) {
  const QWidget* widget = root->findChild<QWidget*>(QString::fromLatin1(key));
  return widget && widget->isVisibleTo(root);
}

}  // namespace

// The support team's contacts on their card, alone and under the sign-in form.
class SupportContactCardTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    test::trustTestCa();
    initRoot();
  }

  void init() {
    test::ScreenOptions options;
    options.signedIn = false;
    fx = std::make_unique<test::ScreenFixture>(options);
  }
  void cleanup() {
    // The page goes first: its provider scope refers to the container that the fixture holds.
    holder.reset();
    fx.reset();
  }

  void theCardShowsTheContactsThatAreSet_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("card");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("hours");
    QTest::newRow("every contact") << Reply::json(fullSupportContact) << true
                                   << QStringList{"hotro@corvel.vn", "1900 6868", "Corvel Hỗ trợ"} << true;
    QTest::newRow("only the e-mail") << Reply::json({{"email", "hotro@corvel.vn"}}) << true
                                     << QStringList{"hotro@corvel.vn"} << false;
    // Hours alone make no card: they only accompany a way to reach the team.
    QTest::newRow("only the hours") << Reply::json({{"hours", "8:00–22:00"}}) << false << QStringList{} << false;
    QTest::newRow("nothing set") << Reply::json(json::object()) << false << QStringList{} << false;
    // A number where a text is expected ends like an empty contact, not as an error on the screen.
    QTest::newRow("wrong shape") << Reply::json({{"phone", 19006868}}) << false << QStringList{} << false;
    QTest::newRow("server error") << Reply::error(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("x")) << false
                                  << QStringList{} << false;
    // Here no HTTP answer arrives at all, unlike the 503 above, and the card must end the same
    // way.
    QTest::newRow("unreachable") << Reply::drop() << false << QStringList{} << false;
  }
  void theCardShowsTheContactsThatAreSet() {
    QFETCH(Reply, reply);
    QFETCH(bool, card);
    QFETCH(QStringList, rows);
    QFETCH(bool, hours);
    fx->standIn->route("GET", QStringLiteral("/support/contact"), [reply](const Request&) { return reply; });
    SupportContactCard* contact = openCard(390, QLocale(QLocale::English));
    // Proves that the card really asked. Without it the rows that expect no card could pass before
    // any load began.
    QTRY_VERIFY(!fx->standIn->requestsTo("GET", QStringLiteral("/support/contact")).isEmpty());
    auto* panel = contact->findChild<SupportContactPanel*>();
    QVERIFY(panel);
    if (card) {
      QTRY_VERIFY(panel->isVisibleTo(holder.get()));
      QCOMPARE(holder->findChild<PlainLabel*>(QStringLiteral("support-contact-title"))->text(),
               QStringLiteral("Contact Corvel Support"));
    } else {
      // The load ends hidden, and takes no space.
      QTRY_VERIFY(!fx->container->read(supportContactProvider).isLoading());
      QVERIFY(!panel->isVisibleTo(holder.get()));
      QCOMPARE(contact->sizeHint().height(), 0);
    }
    QStringList shown;
    // The panel may hold rows for unset contacts, so hidden ones are left out. The comparison
    // below also fixes the order: e-mail, phone, then the third contact.
    for (const SupportContactRow* row : panel->findChildren<SupportContactRow*>()) {
      if (row->isVisibleTo(holder.get())) shown << row->text();
    }
    QCOMPARE(shown, rows);
    QCOMPARE(supportShownIn(holder.get(), "support-contact-hours"), hours);
    if (hours) {
      QCOMPARE(holder->findChild<PlainLabel*>(QStringLiteral("support-contact-hours"))->text(),
               QStringLiteral("Support hours: 8:00–22:00"));
    }
  }

  // Without the support room's content a card stays empty.
  void anUnboundCardIsEmpty() {
    setSupportContactCardContent({});
    SupportContactCard* contact = openCard(390, QLocale(QLocale::English));
    QVERIFY(!contact->findChild<SupportContactPanel*>());
    QCOMPARE(contact->size(), QSize(0, 0));
    // The binding outlives this test's fixture, so it is put back here; the sign-in and picture
    // tests that follow need a panel to find.
    initSupport();
  }

  // Under a locked account's message the sign-in screen shows the contacts, and nothing when the
  // service cannot be reached.
  void theSignInScreenShowsTheCardOfALockedAccount_data() {
    QTest::addColumn<bool>("reachable");
    QTest::newRow("reachable") << true;
    QTest::newRow("unreachable") << false;
  }
  void theSignInScreenShowsTheCardOfALockedAccount() {
    QFETCH(bool, reachable);
    if (!reachable) {
      fx->standIn->route("GET", QStringLiteral("/support/contact"), [](const Request&) { return Reply::drop(); });
    }
    // Set before the navigation, so the reason already stands when the login screen is built.
    fx->container->notifier(signOutReasonProvider).set(QStringLiteral("ACCOUNT_LOCKED"));
    fx->go(QStringLiteral("/login"));
    QTRY_VERIFY(fx->window->findChild<LoginScreen*>());
    QTRY_VERIFY(!fx->standIn->requestsTo("GET", QStringLiteral("/support/contact")).isEmpty());
    // Looks through every panel in the window, because the first one found need not be the visible
    // one.
    const auto visiblePanel = [this] {
      for (const SupportContactPanel* panel : fx->window->findChildren<SupportContactPanel*>()) {
        if (panel->isVisibleTo(fx->window.get())) return true;
      }
      return false;
    };
    if (reachable) {
      QTRY_VERIFY(visiblePanel());
    } else {
      // Absence can only be checked once the load has ended; until then a hidden panel proves
      // nothing.
      QTRY_VERIFY(!fx->container->read(supportContactProvider).isLoading());
      QVERIFY(!visiblePanel());
      QVERIFY(!fx->window->findChild<QWidget*>(QStringLiteral("support-contact-email")) ||
              !fx->window->findChild<QWidget*>(QStringLiteral("support-contact-email"))->isVisibleTo(fx->window.get()));
    }
  }

  // Writes pictures for people to look at and is skipped unless the folder is given. Two locales
  // at three widths make six card pictures, and the locked login screen makes a seventh.
  void savePictures() {
    const QString folder = qEnvironmentVariable("CORVEL_PNG_DIR");
    if (folder.isEmpty()) QSKIP("CORVEL_PNG_DIR is not set");
    QDir().mkpath(folder);
    fx->standIn->route("GET", QStringLiteral("/support/contact"),
                       [](const Request&) { return Reply::json(fullSupportContact); });
    for (const QLocale& locale : {QLocale(QLocale::Vietnamese), QLocale(QLocale::English)}) {
      for (const int width : {390, 800, 1280}) {
        SupportContactCard* contact = openCard(width, locale);
        QTRY_VERIFY(contact->findChild<SupportContactPanel*>()->isVisibleTo(holder.get()));
        // Lets posted layout and paint events run, so the picture shows the settled card.
        QCoreApplication::processEvents();
        holder->grab().save(QStringLiteral("%1/support-contact-%2-%3.png").arg(folder, locale.name()).arg(width));
      }
    }
    fx->container->notifier(signOutReasonProvider).set(QStringLiteral("ACCOUNT_LOCKED"));
    fx->resize(QSize(390, 800));
    fx->go(QStringLiteral("/login"));
    QTRY_VERIFY(fx->window->findChild<SupportContactPanel*>() &&
                fx->window->findChild<SupportContactPanel*>()->isVisibleTo(fx->window.get()));
    QCoreApplication::processEvents();
    fx->window->grab().save(folder + QStringLiteral("/login-locked-390.png"));
  }

 private:
  // A card alone in a page of that width, in its own scopes.
  SupportContactCard* openCard(int width, const QLocale& locale) {
    // Replacing the page deletes the previous one with its card, so a pointer from an earlier call
    // is no longer valid after this line.
    holder = std::make_unique<QWidget>();
    // Both scopes are set on the page before the card is built as its child, so they are in place
    // when its constructor runs.
    platform::setProviderScope(holder.get(), *fx->container);
    setLocalizationScope(holder.get(), locale);
    auto* column = new QVBoxLayout(holder.get());
    column->setContentsMargins(16, 16, 16, 16);
    auto* contact = new SupportContactCard(holder.get());
    column->addWidget(contact);
    // The stretch takes the spare height, so the card keeps its own height instead of filling the
    // page.
    column->addStretch(1);
    holder->resize(width, 260);
    holder->show();
    return contact;
  }

  // Declared before holder, so plain destruction also removes the page before the container.
  std::unique_ptr<test::ScreenFixture> fx;
  std::unique_ptr<QWidget> holder;
};

CORVEL_TEST(SupportContactCardTest);

#include "tst_support_contact_card.moc"
