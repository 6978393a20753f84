/*
 * Shows notifications through asynchronous D-Bus calls and turns the server's signals into
 * activated. initialize asks for the server's capabilities and subscribes to two signals; until it
 * has succeeded, show returns without sending. show records the id the server answers with in two
 * tables, one from program id to server id and one from server id to payload. The signal slots use
 * these to answer a tap and to forget a closed notification.
 */
#include "platform/desktop/dbus_desktop_notifier_linux.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QVariantMap>

namespace corvel::platform {
namespace {

constexpr char defaultAction[] = "default";
constexpr uchar criticalUrgency = 2;
constexpr int serverExpiry = -1;  // the server's own time-out

QDBusMessage notificationsCall(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(notificationsService),
                                        QString::fromLatin1(notificationsPath),
                                        QString::fromLatin1(notificationsInterface), QString::fromLatin1(method));
}

std::string replyError(const QDBusMessage& reply) {
  return QString(reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
}

}  // namespace

// Works in one pass over the input, so the ampersands it inserts are not escaped again: R&D
// becomes R&amp;D.
QString escapeNotificationMarkup(const QString& body) {
  QString escaped;
  escaped.reserve(body.size());
  for (const QChar c : body) {
    if (c == u'&') {
      escaped += QStringLiteral("&amp;");
    } else if (c == u'<') {
      escaped += QStringLiteral("&lt;");
    } else if (c == u'>') {
      escaped += QStringLiteral("&gt;");
    } else {
      escaped += c;
    }
  }
  return escaped;
}

DbusDesktopNotifier::DbusDesktopNotifier(std::optional<QDBusConnection> connection)
    : bus_(connection ? *connection : QDBusConnection::sessionBus()) {}

DbusDesktopNotifier::~DbusDesktopNotifier() {
  // The signals are connected only in an initialize that got its answer, so before that there is
  // nothing to undo.
  if (ready_) {
    const QString service = QString::fromLatin1(notificationsService);
    const QString path = QString::fromLatin1(notificationsPath);
    const QString interface = QString::fromLatin1(notificationsInterface);
    bus_.disconnect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
    bus_.disconnect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
  }
}

QCoro::Task<> DbusDesktopNotifier::initialize(DesktopNotifierSetup setup) {
  if (!bus_.isConnected()) {
    throw DesktopNotifierError("no session bus: " + bus_.lastError().message().toStdString());
  }
  // The notifier may be destroyed while the reply is awaited; no member may be touched after the
  // await until this pointer has been checked.
  const QPointer<DbusDesktopNotifier> self(this);
  const QDBusMessage reply = co_await bus_.asyncCall(notificationsCall("GetCapabilities"));
  if (!self) co_return;
  // A reply without arguments counts as a failure too, because constFirst below needs one.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    throw DesktopNotifierError("no notification server: " + replyError(reply));
  }
  bodyMarkup_ = reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
  setup_ = std::move(setup);

  const QString service = QString::fromLatin1(notificationsService);
  const QString path = QString::fromLatin1(notificationsPath);
  const QString interface = QString::fromLatin1(notificationsInterface);
  bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
               SLOT(onNotificationClosed(uint, uint)));
  // Set last: when the first initialize throws, show stays silent and the destructor disconnects
  // nothing.
  ready_ = true;
}

QCoro::Task<> DbusDesktopNotifier::show(DesktopNotification notification) {
  if (!ready_) co_return;
  // Only an id the server gave may be replaced; 0 asks for a new one.
  const uint replaces = serverIds_.value(notification.id, 0);
  QVariantMap hints;
  // The hint must travel as a D-Bus byte, which is why the constant is a uchar; an int would be
  // sent as another type.
  if (notification.urgent) hints.insert(QStringLiteral("urgency"), QVariant::fromValue(criticalUrgency));
  QDBusMessage call = notificationsCall("Notify");
  // The order and types follow the Notify signature: name, id to replace, icon, title, body,
  // actions, hints, time-out. Actions are a flat list in which each key is followed by its label.
  call << setup_.appName << replaces << QString() << notification.title
       << (bodyMarkup_ ? escapeNotificationMarkup(notification.body) : notification.body)
       << QStringList{QString::fromLatin1(defaultAction), setup_.openLabel} << hints << serverExpiry;

  const QPointer<DbusDesktopNotifier> self(this);
  const QDBusMessage reply = co_await bus_.asyncCall(call);
  if (!self) co_return;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    throw DesktopNotifierError("the notification server refused: " + replyError(reply));
  }
  const uint serverId = reply.arguments().constFirst().toUInt();
  // The server may answer with another id than the one to be replaced. If program id 5 was 12 and
  // the answer is 13, the payload of 12 goes and 5 now leads to 13; a late close of 12 then finds
  // no payload and leaves the new entry alone.
  if (replaces != 0 && replaces != serverId) payloads_.remove(replaces);
  serverIds_.insert(notification.id, serverId);
  payloads_.insert(serverId, notification.payload);
}

void DbusDesktopNotifier::onActionInvoked(uint serverId, const QString& actionKey) {
  if (actionKey != QLatin1String(defaultAction)) return;
  const auto found = payloads_.constFind(serverId);
  if (found == payloads_.constEnd()) return;  // another program's notification
  // Copied before the signal, since a connected slot may change the table and invalidate the
  // iterator.
  const QString payload = *found;
  Q_EMIT activated(payload);
}

void DbusDesktopNotifier::onNotificationClosed(uint serverId, uint) {
  // The server tells a tap before the close. A closed notification cannot be replaced any more:
  // its program id gets a new server id next time.
  if (!payloads_.remove(serverId)) return;
  // The table is keyed by program id, so the entry has to be searched for by its value.
  for (auto it = serverIds_.begin(); it != serverIds_.end(); ++it) {
    if (it.value() == serverId) {
      serverIds_.erase(it);
      break;
    }
  }
}

}  // namespace corvel::platform
