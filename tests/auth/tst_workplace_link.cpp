/*
 * Runs resolveWorkplaceLink against a recording loader and a recording switch, and checks both the
 * location it answers with and the calls it made on the way. A test fills a LinkCalls record,
 * resolve hands its address to both callbacks, and runTask drives the returned task to its end
 * before the record is read. A link to another store goes through the loader first, which turns
 * the store id into a staff id, and then through the switch. The failing field of the same record
 * makes one of these two steps throw, so each error path can be taken on its own.
 */
#include "app/auth/session_controller.h"
#include "app/auth/workplace_link.h"
#include "tests/auth/session_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <stdexcept>

using namespace corvel;
using corvel::test::runTask;

namespace {

// What the link asked of its switch and its loader.
struct LinkCalls {
  // Counted before a failure is thrown, so a load that fails still counts as one load.
  int loads = 0;
  QStringList switched;
  // While it is empty, both the load and the switch succeed.
  QString failing;  // "load", "switch", "busy" or "logic"
};

// The record is passed as a pointer, which the coroutine copies into its frame; the LinkCalls
// behind it has to live until the task has ended.
QCoro::Task<QList<Workplace>> loadFor(LinkCalls* calls) {
  ++calls->loads;
  if (calls->failing == QLatin1String("load")) throw corvel::test::connectionError(QStringLiteral("/auth/workplaces"));
  auto workplace = [](const char* staff, const char* store, bool switchable) {
    Workplace w;
    w.staffId = QString::fromUtf8(staff);
    w.storeId = QString::fromUtf8(store);
    w.switchable = switchable;
    return w;
  };
  // S1 appears twice, and the expected staff-s1 in the rows below shows that the first match wins
  // over staff-s1-again. S3 is listed but not switchable, and a+b and x&y hold characters that
  // have a meaning of their own in a query.
  co_return QList<Workplace>{workplace("staff-s1", "S1", true), workplace("staff-s3", "S3", false),
                             workplace("staff-plus", "a+b", true), workplace("staff-amp", "x&y", true),
                             workplace("staff-s1-again", "S1", true)};
}

// The staff id is taken by value so that the coroutine's frame owns it; a reference could dangle
// once the caller's string is gone.
QCoro::Task<> switchFor(LinkCalls* calls, QString staffId) {
  // Recorded before the throws below, so a switch that fails still shows which staff id it was
  // asked for.
  calls->switched << staffId;
  if (calls->failing == QLatin1String("switch")) throw corvel::test::httpErrorWithStatus(403, "/auth/switch-workplace");
  if (calls->failing == QLatin1String("busy")) throw WorkplaceChangeRunning();
  if (calls->failing == QLatin1String("logic")) throw std::logic_error("a fault of the caller");
  co_return;
}

// Not a coroutine itself: it passes on the task of resolveWorkplaceLink. The lambdas capture the
// pointer rather than the reference parameter, and they only call the coroutines above, which keep
// their own copy of it, so no coroutine frame depends on a lambda's captures.
QCoro::Task<QString> resolve(LinkCalls& calls, std::optional<QString> current, QString location) {
  LinkCalls* record = &calls;
  return resolveWorkplaceLink(
      std::move(current), [record](QString staffId) { return switchFor(record, std::move(staffId)); },
      [record] { return loadFor(record); }, std::move(location));
}

}  // namespace

class WorkplaceLinkTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void resolves_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("current");  // "-": no store
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("switched");
    QTest::newRow("no query") << "/orders"
                              << "S2"
                              << ""
                              << "/orders" << false << QStringList{};
    QTest::newRow("no link") << "/orders?x=1"
                             << "S2"
                             << ""
                             << "/orders?x=1" << false << QStringList{};
    // The link asks for the store already open, so the parameter is taken out of the location and
    // neither callback runs.
    QTest::newRow("the current store") << "/orders?x=1&cho_lam=S2"
                                       << "S2"
                                       << ""
                                       << "/orders?x=1" << false << QStringList{};
    QTest::newRow("an empty id") << "/home?cho_lam="
                                 << "S2"
                                 << ""
                                 << "/home" << false << QStringList{};
    // S3 is found in the loaded list but may not be opened, so the answer is the list screen and
    // no switch is tried.
    QTest::newRow("not switchable") << "/home?cho_lam=S3"
                                    << "S2"
                                    << ""
                                    << "/me/workplaces" << true << QStringList{};
    QTest::newRow("not a workplace") << "/home?cho_lam=S9"
                                     << "S2"
                                     << ""
                                     << "/me/workplaces" << true << QStringList{};
    QTest::newRow("another store") << "/home?cho_lam=S1"
                                   << "S2"
                                   << ""
                                   << "/home" << true << QStringList{"staff-s1"};
    // Only cho_lam is removed. The rest keeps its order and spelling, including y, which has no
    // value and must not turn into "y=".
    QTest::newRow("other parameters stay") << "/orders?cho_lam=S1&x=1&y"
                                           << "S2"
                                           << ""
                                           << "/orders?x=1&y" << true << QStringList{"staff-s1"};
    QTest::newRow("without a store") << "/home?cho_lam=S1"
                                     << "-"
                                     << ""
                                     << "/home" << true << QStringList{"staff-s1"};
    // The link carries a%2Bb, which has to be decoded to a+b before it is compared with the store
    // ids.
    QTest::newRow("a plus, encoded") << workplaceLinkFor("a+b") << "S2"
                                     << ""
                                     << "/home" << true << QStringList{"staff-plus"};
    // A bare plus has to stay a plus. Read as a space, it would give "a b", match no workplace and
    // end at /me/workplaces.
    QTest::newRow("a plus, as written") << "/home?cho_lam=a+b"
                                        << "S2"
                                        << ""
                                        << "/home" << true << QStringList{"staff-plus"};
    QTest::newRow("an ampersand") << workplaceLinkFor("x&y") << "S2"
                                  << ""
                                  << "/home" << true << QStringList{"staff-amp"};
    // loaded is true although the load throws, because loadFor counts the call first.
    QTest::newRow("the load fails") << "/home?cho_lam=S1"
                                    << "S2"
                                    << "load"
                                    << "/me/workplaces" << true << QStringList{};
    QTest::newRow("the switch fails") << "/home?cho_lam=S1"
                                      << "S2"
                                      << "switch"
                                      << "/me/workplaces" << true << QStringList{"staff-s1"};
  }
  void resolves() {
    QFETCH(QString, location);
    QFETCH(QString, current);
    QFETCH(QString, failing);
    QFETCH(QString, target);
    QFETCH(bool, loaded);
    QFETCH(QStringList, switched);
    LinkCalls calls;
    calls.failing = failing;
    // The marker "-" stands for nullopt, which a QString column cannot hold.
    const std::optional<QString> store = current == QLatin1String("-") ? std::nullopt : std::optional(current);
    QCOMPARE(runTask(resolve(calls, store, location)), target);
    QCOMPARE(calls.loads, loaded ? 1 : 0);
    QCOMPARE(calls.switched, switched);
  }

  // A switch refused because another runs, and a programming error, are not answered with the
  // list screen.
  void refusalsGoToTheCaller() {
    // The link names S1 while S2 is open, so both runs get past the load and reach the switch,
    // where the exception is thrown. One record serves both, since its counts are not checked
    // here.
    LinkCalls calls;
    calls.failing = QStringLiteral("busy");
    QVERIFY_THROWS_EXCEPTION(WorkplaceChangeRunning, runTask(resolve(calls, QStringLiteral("S2"), "/home?cho_lam=S1")));
    calls.failing = QStringLiteral("logic");
    QVERIFY_THROWS_EXCEPTION(std::logic_error, runTask(resolve(calls, QStringLiteral("S2"), "/home?cho_lam=S1")));
  }

  void linkForEncodesTheStore() {
    QCOMPARE(workplaceLinkFor(QStringLiteral("S1")), QStringLiteral("/home?cho_lam=S1"));
    // Plus, ampersand and space become %2B, %26 and %20. Unencoded, the ampersand would end the
    // parameter after "a+b".
    QCOMPARE(workplaceLinkFor(QStringLiteral("a+b&c d")), QStringLiteral("/home?cho_lam=a%2Bb%26c%20d"));
  }
};

CORVEL_TEST(WorkplaceLinkTest);
#include "tst_workplace_link.moc"
