/*
 * Tests a banner that asks the notification service whether notifications are on, shows only for a
 * definite no, and asks again when the application becomes active. BannerRig puts two fake
 * services into the provider container, and the banner finds them through the window it is placed
 * in. A scripted answer has to be set before the question is asked, so the tests set it ahead of
 * the banner or of the state change that triggers the next question.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/services/local_notification_service.h"
#include "app/services/location_service.h"
#include "app/services/notice_banners.h"
#include "app/ui/text_link_button.h"
#include "platform/reactive/consumer.h"
#include "tests/services/notifications/notification_rig.h"
#include "tests/support/test_main.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

using namespace corvel;

namespace {

// Answers whether notifications are on as the test says, or fails.
class ScriptedAnswerService final : public LocalNotificationService {
 public:
  explicit ScriptedAnswerService(platform::DesktopNotifier& notifier)
      : LocalNotificationService(notifier, QStringLiteral("Open")) {}
  QCoro::Task<std::optional<bool>> notificationsEnabled() override {
    // Counted before the throw, so a failing call counts too. The exception is kept in the task
    // and surfaces where the answer is awaited.
    ++asked;
    if (fails) throw std::runtime_error("no answer");
    co_return answer;
  }
  std::optional<bool> answer;
  bool fails = false;
  int asked = 0;
};

class RecordingLocationService final : public LocationService {
 public:
  bool openAppSettingsPage() override {
    ++opened;
    return true;
  }
  int opened = 0;
};

// Members are built in this order and destroyed in reverse: the service needs the platform's
// notifier, the overrides need both services, and the window with its child banner goes before the
// container it is scoped to.
struct BannerRig {
  test::FakePlatform platform;  // the scripted service's notifier
  std::shared_ptr<ScriptedAnswerService> service = std::make_shared<ScriptedAnswerService>(platform.desktopNotifier());
  std::shared_ptr<RecordingLocationService> location = std::make_shared<RecordingLocationService>();
  test::NotificationRig rig{{
      localNotificationServiceProvider.overrideWithValue(std::static_pointer_cast<LocalNotificationService>(service)),
      locationServiceProvider.overrideWithValue(std::static_pointer_cast<LocationService>(location)),
  }};
  QWidget window;

  explicit BannerRig(const QLocale& locale) {
    platform::setProviderScope(&window, rig.container);
    setLocalizationScope(&window, locale);
    new QVBoxLayout(&window);
  }
  NotificationsOffBanner* makeBanner() {
    auto* banner = new NotificationsOffBanner(&window);
    window.layout()->addWidget(banner);
    // isVisible() also needs a visible parent, so without this the banner would read as hidden for
    // every answer.
    window.show();
    return banner;
  }
};

// Only emits the signal; QGuiApplication::applicationState() keeps returning the real state.
void tellState(Qt::ApplicationState state) { Q_EMIT qApp->applicationStateChanged(state); }

}  // namespace

class NotificationsOffBannerTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsOnlyWhenNotificationsAreOff_data() {
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no answer") << std::optional<bool>() << false << false;
    QTest::newRow("on") << std::optional<bool>(true) << false << false;
    QTest::newRow("off") << std::optional<bool>(false) << false << true;
    // The answer is false, which alone would show the banner, so staying hidden comes from the
    // error.
    QTest::newRow("an error") << std::optional<bool>(false) << true << false;
  }
  void showsOnlyWhenNotificationsAreOff() {
    QFETCH(std::optional<bool>, answer);
    QFETCH(bool, fails);
    QFETCH(bool, shown);
    BannerRig rig(QLocale(QLocale::English));
    rig.service->answer = answer;
    rig.service->fails = fails;
    NotificationsOffBanner* banner = rig.makeBanner();
    QTRY_COMPARE(rig.service->asked, 1);
    // The count rises before the answer is delivered, so without this pass a hidden row could
    // succeed before the banner had reacted.
    QCoreApplication::processEvents();
    QCOMPARE(banner->objectName(), "dai-thong-bao-dang-tat");
    QCOMPARE(banner->isVisible(), shown);
    if (!shown) return;
    QCOMPARE(banner->findChild<QLabel*>("dai-thong-bao-dang-tat-chu")->text(), "The app won't alert you");
    auto* turnOn = banner->findChild<TextLinkButton*>("dai-thong-bao-vung-cham-link");
    QVERIFY(turnOn);
    QCOMPARE(turnOn->text(), "Turn on notifications");
    QTest::mouseClick(turnOn, Qt::LeftButton);
    QCOMPARE(rig.location->opened, 1);
  }

  void asksAgainWhenTheAppComesBack() {
    BannerRig rig(QLocale(QLocale::Vietnamese));
    // Sent before the banner exists, so the banner does not receive it and the first count stays
    // 1.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) tellState(Qt::ApplicationActive);
    NotificationsOffBanner* banner = rig.makeBanner();
    QTRY_COMPARE(rig.service->asked, 1);
    QVERIFY(!banner->isVisible());

    // Changing the answer notifies nobody. Leaving and returning brings one more question in
    // total, so the count goes from 1 to 2, not 3.
    rig.service->answer = false;
    tellState(Qt::ApplicationInactive);
    tellState(Qt::ApplicationActive);
    QTRY_VERIFY(banner->isVisible());
    QCOMPARE(rig.service->asked, 2);
    QCOMPARE(banner->findChild<QLabel*>("dai-thong-bao-dang-tat-chu")->text(), "App sẽ không báo gì");
    QCOMPARE(banner->findChild<TextLinkButton*>("dai-thong-bao-vung-cham-link")->text(), "Bật thông báo");

    rig.service->answer = true;
    tellState(Qt::ApplicationHidden);
    tellState(Qt::ApplicationActive);
    QTRY_VERIFY(!banner->isVisible());
  }
};
CORVEL_TEST(NotificationsOffBannerTest);

#include "tst_notifications_off_banner.moc"
