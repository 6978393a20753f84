#pragma once
// "Page gone mid-request": a screen starts a write, the stand-in holds its reply, the page is taken
// away (Back, a go elsewhere, a sign-out), then the reply is released. Under the sanitizers nothing
// freed may be touched, and the page may show and write nothing more; what carries on without the
// page (a whole-table step under way, a sign-out) is checked by the case itself.
//
// One table runs every case (tests/screens/tst_page_gone.cpp); a screen adds its writes there as
// rows:
//
//   QTest::newRow("order detail: status") << PageGoneCase{
//       .location = u"/orders/d1"_qs,
//       .prepare = seedDetailOrder,                      // before the page opens
//       .presses = {u"order-status-button"_qs},
//       .method = "PATCH", .pattern = u"/orders/:orderId/status"_qs};
//
// The held request is answered with the case's reply, a plain success ({"success": true}) unless
// it gives one.

#include "devservice/dev_service.h"
#include "tests/support/screen_fixture.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace corvel::test {

// Holds the replies of one route: its requests wait until release answers them. The route is
// replaced for the rest of the test.
class HeldRoute {
 public:
  HeldRoute(devservice::DevService& service, QByteArray method, QString pattern);
  HeldRoute(const HeldRoute&) = delete;
  HeldRoute& operator=(const HeldRoute&) = delete;

  int held() const { return static_cast<int>(held_->size()); }
  // Runs the event loop until `count` requests are held; false after the time-out.
  bool waitForRequest(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Answers every held request with the reply; later requests get it at once.
  void release(devservice::Reply reply = plainSuccess());
  static devservice::Reply plainSuccess();

 private:
  using Held = std::pair<devservice::Request, devservice::Responder>;
  std::shared_ptr<QList<Held>> held_ = std::make_shared<QList<Held>>();
  // Once released, the reply every later request gets.
  std::shared_ptr<std::optional<devservice::Reply>> released_ = std::make_shared<std::optional<devservice::Reply>>();
};

struct PageGoneCase {
  enum class Away { back, elsewhere, signOut };

  // Where the page is opened: gone to, or pushed over the page at `over` (a page that Back leaves,
  // as the order detail over the queue).
  QString location;
  QString over;
  // Before the page opens: seed entries, attendance, overrides already in place.
  std::function<void(ScreenFixture&)> prepare;
  // Once the page shows, before the presses (typing into a form).
  std::function<void(ScreenFixture&)> before;
  // The element keys pressed in turn to start the write (an action, then its dialog's confirm);
  // each is waited for until it shows.
  QStringList presses;
  // The request held.
  QByteArray method;
  QString pattern;
  // How many requests to it the write sends at once: all of them are held before the page goes,
  // so that none sent by the page while it was there counts as sent after.
  int heldRequests = 1;
  Away away = Away::back;
  // The answer released.
  devservice::Reply reply = HeldRoute::plainSuccess();
  // Writes that still go out without the page (a whole-table step under way): method and pattern.
  QList<std::pair<QByteArray, QString>> carriesOn;
  // After the reply has landed: what the case checks beyond the harness.
  std::function<void(ScreenFixture&)> afterwards;
  ScreenOptions options{};
};

// Runs one case; a failed check fails the current test function (QTest::currentTestFailed()).
void runPageGoneCase(const PageGoneCase& pageCase);

}  // namespace corvel::test

Q_DECLARE_METATYPE(corvel::test::PageGoneCase)
