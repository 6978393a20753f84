/*
 * Plays one case from opening the page to the checks after its reply. The route is held once the
 * page is open, the presses start the write, and the counts of writes and messages are taken while
 * the reply is still held. Then the page is taken away, the reply released and its arrival
 * awaited, and whatever exceeds those counts is judged. The order matters: a count taken earlier
 * would blame the page for what it did while it was still there.
 */
#include "tests/support/page_gone.h"

#include "app/core/net/api_client_provider.h"
#include "app/features/attendance/attendance_providers.h"
#include "app/ui/overlay/toast.h"
#include "devservice/route_table.h"
#include "platform/router/router.h"
#include "tests/support/run_task.h"

#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace corvel::test {

using devservice::Reply;
using devservice::Request;
using devservice::Responder;

HeldRoute::HeldRoute(devservice::DevService& service, QByteArray method, QString pattern) {
  // The handler holds its own shares of the list and the released reply, so it stays valid when
  // the service calls it after the HeldRoute has gone.
  service.routeAsync(method, pattern, [held = held_, released = released_](const Request& request, Responder responder) {
    if (*released) {
      responder.send(**released);
    } else {
      held->push_back({request, responder});
    }
  });
}

Reply HeldRoute::plainSuccess() { return Reply::json({{"success", true}}); }

bool HeldRoute::waitForRequest(int count, std::chrono::milliseconds timeout) const {
  QDeadlineTimer deadline(timeout);
  while (held_->size() < count && !deadline.hasExpired()) QTest::qWait(5);
  return held_->size() >= count;
}

// The reply is stored before the held requests are answered, so a request that arrives from then
// on is answered by the route itself instead of joining the list. Emptying the list first also
// means that a second release does not answer the same request twice.
void HeldRoute::release(Reply reply) {
  *released_ = reply;
  const QList<Held> held = std::exchange(*held_, {});
  for (const auto& entry : held) entry.second.send(reply);
}

namespace {

bool pageGoneMatches(const QList<std::pair<QByteArray, QString>>& routes, const Request& request) {
  for (const auto& [method, pattern] : routes) {
    if (request.method == method && devservice::matchRoute(pattern, request.path)) return true;
  }
  return false;
}

// Every method but GET and HEAD counts as a write. The service's order is kept, so that a caller
// can skip the writes it has already seen by index.
QList<Request> pageGoneWrites(devservice::DevService& service) {
  QList<Request> writes;
  for (const Request& request : service.requests()) {
    if (request.method != "GET" && request.method != "HEAD") writes.push_back(request);
  }
  return writes;
}

}  // namespace

void runPageGoneCase(const PageGoneCase& pageCase) {
  ScreenFixture f(pageCase.options);
  if (pageCase.prepare) pageCase.prepare(f);
  // The clock-in gate reads the attendance status: it is known before the page acts.
  if (f.staff()) (void)runTask(f.container->future(attendanceStatusProvider));
  if (pageCase.over.isEmpty()) {
    f.go(pageCase.location);
  } else {
    f.go(pageCase.over);
    f.push(pageCase.location);
  }
  // The pointer turns null when the widget is deleted, which is how the wait further down knows
  // that the page has really gone and is not merely hidden.
  const QPointer<QWidget> page(f.topPage());
  QVERIFY2(page, "no page opened");
  // Installed after the page has opened, so requests made to this route during opening got the
  // usual answer and are not held.
  HeldRoute held(f.standIn.service(), pageCase.method, pageCase.pattern);
  if (pageCase.before) pageCase.before(f);
  // A failed check inside the callback returns only from the callback, so the failure has to be
  // looked up here to end the case.
  if (QTest::currentTestFailed()) return;
  for (const QString& key : pageCase.presses) {
    // QTRY_VERIFY2 tests its expression once more after it held: the press is made once.
    bool pressed = false;
    QTRY_VERIFY2(pressed || (pressed = f.click(key)), qPrintable(key));
  }
  QVERIFY2(held.waitForRequest(pageCase.heldRequests), "the write was not sent");

  // Sharing ownership keeps the manager alive while the page is taken away, even if a sign-out
  // makes the container drop it.
  const std::shared_ptr<QNetworkAccessManager> network = f.container->read(networkAccessManagerProvider);
  QVERIFY(network);
  // The paths of the replies that finished, taken as they finish (a reply is freed soon after).
  QStringList finishedPaths;
  const QObject finishedWatch;  // goes before the list it fills
  QObject::connect(network.get(), &QNetworkAccessManager::finished, &finishedWatch,
                   [&finishedPaths](QNetworkReply* reply) { finishedPaths.push_back(reply->url().path(QUrl::FullyEncoded)); });
  // The held request has already arrived and is part of this count. With 2 writes now and 3 at the
  // end, only the one at index 2 is judged.
  const qsizetype writesBefore = pageGoneWrites(f.standIn.service()).size();
  // Guarded pointers, because a toast deleted meanwhile becomes null here; a new toast that
  // happens to get the same address is then not taken for the old one.
  QList<QPointer<Toast>> toastsBefore;
  for (Toast* toast : f.window->findChildren<Toast*>()) toastsBefore.push_back(toast);

  switch (pageCase.away) {
    case PageGoneCase::Away::back:
      QVERIFY(f.router->pop());
      break;
    case PageGoneCase::Away::elsewhere:
      f.go(QStringLiteral("/home"));
      break;
    case PageGoneCase::Away::signOut:
      f.signOut();
      break;
  }
  QTRY_VERIFY2(!page, "the page is still there");

  held.release(pageCase.reply);
  // Matched against the pattern, since the real path carries an id where the pattern has a
  // placeholder.
  const auto landed = [&finishedPaths, &pageCase] {
    for (const QString& path : finishedPaths) {
      if (devservice::matchRoute(pageCase.pattern, path)) return true;
    }
    return false;
  };
  QTRY_VERIFY2(landed(), "the held reply did not land");
  f.settle();
  f.settle();

  // Nothing more from the page: no write but those that carry on, no message.
  const QList<Request> writes = pageGoneWrites(f.standIn.service());
  for (qsizetype i = writesBefore; i < writes.size(); ++i) {
    QVERIFY2(pageGoneMatches(pageCase.carriesOn, writes.at(i)),
             qPrintable(QStringLiteral("written after the page went: %1 %2")
                            .arg(QString::fromLatin1(writes.at(i).method), writes.at(i).path)));
  }
  for (Toast* toast : f.window->findChildren<Toast*>()) {
    QVERIFY2(toastsBefore.contains(QPointer<Toast>(toast)), "a message shown after the page went");
  }
  // Reached only if the checks above held, as each of them returns from the function when it
  // fails.
  if (pageCase.afterwards) pageCase.afterwards(f);
}

}  // namespace corvel::test
