/*
 * Checks the online and offline providers over a fake platform, and the choice of an IPv6 address
 * with its cache under virtual time. The lookup and the probe of that choice are process-wide
 * hooks, which init() replaces with fakes that answer as the test's fields say. A check is
 * spawned, writes its verdict through a pointer, and is then compared with the call counters and
 * the cache entry. Hooks and cache outlive a test, so cleanup() ends the waiting fakes first and
 * then puts both back.
 */
#include "app/core/net/api_client_provider.h"
#include "app/core/net/connectivity_providers.h"
#include "app/core/net/ipv6_preference.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "platform/async/completer.h"
#include "platform/async/spawn.h"
#include "platform/async/virtual_scheduler.h"
#include "platform/reactive/provider_container.h"
#include "tests/support/fakes/fake_platform.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <chrono>
#include <stdexcept>

using namespace corvel;
using namespace std::chrono_literals;

namespace {

// From the range reserved for documentation, so it belongs to no real host.
const QHostAddress ipv6Address{QStringLiteral("2001:db8::7")};
const QString ipv6Host = QStringLiteral("api.corvel.example");

// What a fake does when called; empty has a meaning for the lookup only.
enum class Answer { ready, empty, fails, hangs };

// A hanging lookup waits until cleanup() completes hold, then falls through to the empty list. The
// parameters are taken by value because the coroutine can outlive the call that started it.
QCoro::Task<QList<QHostAddress>> answerLookup(Answer answer, platform::Completer<> hold) {
  if (answer == Answer::hangs) co_await hold.wait();
  if (answer == Answer::fails) throw std::runtime_error("no such host");
  if (answer == Answer::ready) co_return QList<QHostAddress>{ipv6Address};
  co_return QList<QHostAddress>{};
}

// Returning without an exception is the sign that the address was reached.
QCoro::Task<> answerProbe(Answer answer, platform::Completer<> hold) {
  if (answer == Answer::hangs) co_await hold.wait();
  if (answer == Answer::fails) throw std::runtime_error("network unreachable");
}

// The outer optional is filled when the check has ended, the inner one holds the address or none.
// This lets a test tell "still running" from "no IPv6".
QCoro::Task<> recordPreference(QString host, platform::VirtualScheduler* scheduler,
                               std::optional<std::optional<QHostAddress>>* out) {
  *out = co_await preferIpv6Address(host, 443, *scheduler, *scheduler);
}

}  // namespace

class ConnectivityTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    clearIpv6Cache();
    lookups_ = 0;
    probes_ = 0;
    lookupAnswer_ = Answer::ready;
    probeAnswer_ = Answer::ready;
    // The last cleanup() completed the old completer, and a fake waiting on that one would not
    // hang.
    hold_ = {};
    // The answer is read when the hook is called, so a test may change it between two checks.
    ipv6Network().lookup = [this](QString) {
      ++lookups_;
      return answerLookup(lookupAnswer_, hold_);
    };
    ipv6Network().probe = [this](QHostAddress address, quint16 port) {
      ++probes_;
      lastProbe_ = {address, port};
      return answerProbe(probeAnswer_, hold_);
    };
  }
  void cleanup() {
    hold_.setValue();  // lets a timed-out fake end
    QCoreApplication::processEvents();
    resetIpv6Network();
    clearIpv6Cache();
  }

  // The device's connectivity as the banner's providers read it.
  void onlineFollowsTheService() {
    test::FakePlatform platform;
    platform.connectivity().online = false;
    platform::ProviderContainer container({platformRegistryProvider.overrideWithValue(&platform.registry())});
    QList<bool> offline;
    // The final true reports the current value at once, which is why two changes give three
    // entries: true, false, true.
    auto subscription = container.listen(
        offlineProvider, [&offline](const std::optional<bool>&, const bool& next) { offline << next; }, true);
    QCOMPARE(container.read(onlineProvider).value(), false);
    platform.connectivity().setOnline(true);
    QCoreApplication::processEvents();
    QCOMPARE(container.read(onlineProvider).value(), true);
    platform.connectivity().setOnline(false);
    QCoreApplication::processEvents();
    QCOMPARE(offline, (QList<bool>{true, false, true}));
  }

  // An unreadable state must not show the offline banner, so the error is turned into false.
  void aFailingServiceIsNotOffline() {
    platform::PlatformRegistry empty;  // no connectivity service: reading it throws
    platform::ProviderContainer container({platformRegistryProvider.overrideWithValue(&empty)});
    QVERIFY(container.read(onlineProvider).hasError());
    QCOMPARE(container.read(offlineProvider), false);
  }

  // A lookup that gives no address ends the check, so those rows expect no probe.
  void theVerdictOfOneCheck_data() {
    QTest::addColumn<Answer>("lookup");
    QTest::addColumn<Answer>("probe");
    QTest::addColumn<int>("probes");
    QTest::addColumn<bool>("ipv6");
    QTest::newRow("reachable") << Answer::ready << Answer::ready << 1 << true;
    QTest::newRow("no AAAA record") << Answer::empty << Answer::ready << 0 << false;
    QTest::newRow("lookup fails") << Answer::fails << Answer::ready << 0 << false;
    QTest::newRow("lookup times out") << Answer::hangs << Answer::ready << 0 << false;
    QTest::newRow("probe fails") << Answer::ready << Answer::fails << 1 << false;
    QTest::newRow("probe times out") << Answer::ready << Answer::hangs << 1 << false;
  }
  void theVerdictOfOneCheck() {
    QFETCH(Answer, lookup);
    QFETCH(Answer, probe);
    QFETCH(int, probes);
    QFETCH(bool, ipv6);
    lookupAnswer_ = lookup;
    probeAnswer_ = probe;
    platform::VirtualScheduler scheduler;
    std::optional<std::optional<QHostAddress>> result;
    platform::spawn(recordPreference(ipv6Host, &scheduler, &result), QStringLiteral("[test] "));
    const bool hangs = lookup == Answer::hangs || probe == Answer::hangs;
    // The limit is two seconds: nothing is decided at 1999 ms, and one more millisecond gives the
    // verdict. The other rows end inside spawn() without time moving.
    if (hangs) {
      scheduler.advance(1999ms);
      QVERIFY(!result);
      scheduler.advance(1ms);
    }
    QVERIFY(result);
    QCOMPARE(*result, ipv6 ? std::optional<QHostAddress>(ipv6Address) : std::nullopt);
    QCOMPARE(lookups_, 1);
    QCOMPARE(probes_, probes);
    // init() does not reset lastProbe_, so it is read only in rows that probed.
    if (probes) {
      QCOMPARE(lastProbe_.first, ipv6Address);
      QCOMPARE(lastProbe_.second, quint16(443));
    }
    // A failed check is cached as well, stamped with the time it ended: in the hanging rows that
    // is after the two seconds.
    const std::optional<Ipv6CacheEntry> entry = ipv6CacheEntry(ipv6Host);
    QVERIFY(entry);
    QCOMPARE(entry->address, *result);
    QCOMPARE(entry->checkedAt, scheduler.now());
  }

  // 180 s old is fresh, 181 s is checked again; a cleared cache checks at once.
  void theCacheAges() {
    lookupAnswer_ = Answer::empty;
    platform::VirtualScheduler scheduler;
    std::optional<std::optional<QHostAddress>> result;
    // Clears the result first, so an answer from the cache has to be written anew to pass.
    const auto check = [&] {
      result.reset();
      platform::spawn(recordPreference(ipv6Host, &scheduler, &result), QStringLiteral("[test] "));
      QVERIFY(result);
    };
    check();
    QCOMPARE(lookups_, 1);
    scheduler.advance(180s);
    check();
    QCOMPARE(lookups_, 1);
    scheduler.advance(1s);
    check();
    QCOMPARE(lookups_, 2);
    // The host now has an address, but the verdict stored at 181 s is still fresh and keeps saying
    // none until the cache is cleared.
    lookupAnswer_ = Answer::ready;
    check();
    QCOMPARE(lookups_, 2);
    QCOMPARE(*result, std::nullopt);
    clearIpv6Cache();
    check();
    QCOMPARE(lookups_, 3);
    QCOMPARE(*result, std::optional<QHostAddress>(ipv6Address));
  }

 private:
  int lookups_ = 0;
  int probes_ = 0;
  std::pair<QHostAddress, quint16> lastProbe_;
  Answer lookupAnswer_ = Answer::ready;
  Answer probeAnswer_ = Answer::ready;
  platform::Completer<> hold_;
};

CORVEL_TEST(ConnectivityTest);

#include "tst_connectivity.moc"
