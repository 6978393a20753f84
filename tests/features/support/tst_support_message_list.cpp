// The conversation's list of messages on its own: a long one builds only the bubbles in view.

#include "app/features/support/support_chat_state.h"
#include "app/features/support/support_message_bubble.h"
#include "app/features/support/support_message_list.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/plain_label.h"
#include "tests/support/keyed_list_probe.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/test_main.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace corvel;
using corvel::test::ScreenFixture;
using corvel::test::ScreenOptions;

namespace support_message_list_test {

// count messages, the newest first, a minute apart.
SupportChatState conversation(int count, const QDateTime& now) {
  SupportChatState state;
  state.loading = false;
  state.hasOlder = true;
  for (int i = 0; i < count; ++i) {
    SupportMessage message;
    message.id = QStringLiteral("m%1").arg(i);
    message.sessionId = QStringLiteral("s1");
    message.fromPlatform = i % 2 == 1;
    message.senderName = QStringLiteral("Trần Thu Hà");
    message.body = QStringLiteral("Tin nhắn %1").arg(i);
    message.createdAt = now.addSecs(-60 * i);
    state.messages.append(message);
  }
  return state;
}

}  // namespace support_message_list_test

using namespace support_message_list_test;

class SupportMessageListTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Hundreds of messages: the view sits at the newest and the list builds the bubbles around it;
  // an older page comes in above without moving it; the oldest shows its text when scrolled to.
  void aLongConversationBuildsWhatIsInView_data() {
    QTest::addColumn<int>("older");
    QTest::newRow("one long page") << 0;
    QTest::newRow("and an older page above") << 100;
  }
  void aLongConversationBuildsWhatIsInView() {
    QFETCH(int, older);
    ScreenFixture app(ScreenOptions{.signedIn = false, .locale = QLocale(QLocale::English)});
    auto* messages = new SupportMessageList({}, {}, app.window.get());
    messages->setGeometry(QRect(QPoint(0, 0), app.window->size()));
    messages->show();
    const QDateTime now = QDateTime::currentDateTime();
    messages->setState(conversation(300, now), now);
    KeyedList* rows = messages->list();
    QScrollBar* bar = messages->scroll()->verticalScrollBar();
    const QString newest = QStringLiteral("support-message-m0");
    QTRY_VERIFY(rows->childFor(newest) && rows->childFor(newest)->isVisible() && bar->maximum() > 0 &&
                bar->value() == bar->maximum());
    if (older > 0) {
      messages->setState(conversation(300 + older, now), now);
      QCOMPARE(rows->count(), qsizetype(300 + older));
      QTRY_VERIFY(bar->value() == bar->maximum() && rows->childFor(newest) && rows->childFor(newest)->isVisible());
    }
    QVERIFY2(test::builtRows(*rows) < 100, qPrintable(QString::number(test::builtRows(*rows))));

    const int oldest = 299 + older;
    auto* bubble =
        qobject_cast<SupportMessageBubble*>(test::scrollToRow(*rows, QStringLiteral("support-message-m%1").arg(oldest)));
    QVERIFY(bubble);
    QCOMPARE(bubble->body()->text(), QStringLiteral("Tin nhắn %1").arg(oldest));
    QVERIFY(test::builtRows(*rows) < 100);
  }
};

CORVEL_TEST(SupportMessageListTest);

#include "tst_support_message_list.moc"
