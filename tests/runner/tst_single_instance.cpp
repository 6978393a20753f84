/*
 * Starts real runner processes and checks what a later start does to an instance that is already
 * running. Each Peer wraps one process: commands go to its standard input as lines, and its
 * reports are collected from standard output. Peers of one test find each other because
 * environment() hands them the same runtime directory and key, both made anew in init(). Output
 * arrives asynchronously, so the tests wait for "ready" or for a state, and call sync() before
 * they compare the last state.
 */
#include "runner/single_instance_linux.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>
#include <vector>

using corvel::runner::LinuxSingleInstance;
using corvel::runner::SingleInstance;

namespace {

// Upper bound of a wait, not a delay: a wait ends as soon as its condition holds, so the full time
// passes only on failure.
constexpr int startTimeoutMs = 30000;

// One run of tests/programs/runner_peer: the real runner around an app that reports its window.
class Peer {
 public:
  // The environment has to be set before start(), because the child receives it when it is
  // launched.
  Peer(const QStringList& arguments, const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(CORVEL_BINARY_DIR "/tests/runner_peer"), arguments);
  }
  // Asks the peer to quit and kills it only after the timeout. The last wait collects a killed
  // process, so that QProcess is not destroyed while its program still runs.
  ~Peer() {
    if (process_.state() == QProcess::NotRunning) return;
    send("quit");
    if (!process_.waitForFinished(startTimeoutMs)) process_.kill();
    process_.waitForFinished();
  }

  QProcess& process() { return process_; }
  void send(const QByteArray& command) { process_.write(command + '\n'); }

  // Reading empties the process's buffer, so everything is kept in output_ and split again. The
  // last element is whatever follows the last newline: "ready\nsta" gives "ready" and "sta", a
  // line still arriving.
  QList<QByteArray> lines() {
    output_ += process_.readAllStandardOutput();
    return output_.split('\n');
  }
  bool saw(const QByteArray& line) { return lines().contains(line); }
  // The last reported window state, "" before the first.
  QByteArray lastState() {
    const QList<QByteArray> all = lines();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
      if (it->startsWith("state ")) return *it;
    }
    return {};
  }
  // Lets the peer handle everything it had been sent or had received so far.
  bool sync() {
    // Counted before the ping, so that an earlier answer is not taken for this one: with one pong
    // already seen, the wait is for a second.
    const qsizetype pongs = lines().count("pong");
    send("ping");
    return QTest::qWaitFor([&] { return lines().count("pong") > pongs; }, startTimeoutMs);
  }
  // To be called while the process still counts as running: waitForFinished() returns false for
  // one that has already ended. A crash fails here too; the exit code is left to the caller.
  bool finishes() { return process_.waitForFinished(startTimeoutMs) && process_.exitStatus() == QProcess::NormalExit; }

 private:
  QProcess process_;
  QByteArray output_;
};

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test runs init() and cleanup() around each data row as well, so rows share neither lock nor
  // key.
  void init() {
    runtimeDirectory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(runtimeDirectory_->isValid());
    key_ = QStringLiteral("corvel-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  void cleanup() { runtimeDirectory_.reset(); }

  // An empty expected state means that no state line was reported at all, as when the window has
  // never been shown.
  void laterStartHandsOverToTheRunningWindow_data() {
    QTest::addColumn<QStringList>("firstArguments");
    QTest::addColumn<QByteArray>("setUp");  // a command for the first instance, or nothing
    QTest::addColumn<QByteArray>("stateBefore");
    QTest::addColumn<QStringList>("laterArguments");
    QTest::addColumn<QByteArray>("stateAfter");

    QTest::newRow("started hidden, plain later start")
        << QStringList{"--hidden"} << QByteArray() << QByteArray() << QStringList{}
        << QByteArray("state visible=1 minimized=0 maximized=0");
    QTest::newRow("minimised, plain later start")
        << QStringList{} << QByteArray("minimize") << QByteArray("state visible=1 minimized=1 maximized=1")
        << QStringList{} << QByteArray("state visible=1 minimized=0 maximized=1");
    // The window is expected to show: "--HIDDEN" in capitals does not count as the flag.
    QTest::newRow("hidden in the tray, later start with other arguments")
        << QStringList{} << QByteArray("hide") << QByteArray("state visible=0 minimized=0 maximized=1")
        << QStringList{"--HIDDEN", "Quán"} << QByteArray("state visible=1 minimized=0 maximized=1");
    QTest::newRow("later start with --hidden")
        << QStringList{"--hidden"} << QByteArray() << QByteArray() << QStringList{"--hidden"} << QByteArray();
    // The window is expected to stay hidden: "--start--hidden=yes" contains "--hidden", and that
    // is enough.
    QTest::newRow("later start with --hidden inside a longer argument")
        << QStringList{} << QByteArray("hide") << QByteArray("state visible=0 minimized=0 maximized=1")
        << QStringList{"x", "--start--hidden=yes"} << QByteArray("state visible=0 minimized=0 maximized=1");
  }
  void laterStartHandsOverToTheRunningWindow() {
    QFETCH(QStringList, firstArguments);
    QFETCH(QByteArray, setUp);
    QFETCH(QByteArray, stateBefore);
    QFETCH(QStringList, laterArguments);
    QFETCH(QByteArray, stateAfter);

    Peer first(firstArguments, environment());
    QTRY_VERIFY_WITH_TIMEOUT(first.saw("ready"), startTimeoutMs);
    // A start without arguments shows its window by itself. That report has to be in before the
    // setUp command goes out, or the two could be confused.
    if (firstArguments.isEmpty()) {
      QTRY_COMPARE_WITH_TIMEOUT(first.lastState(), QByteArray("state visible=1 minimized=0 maximized=1"),
                                startTimeoutMs);
    }
    if (!setUp.isEmpty()) {
      first.send(setUp);
      QTRY_COMPARE_WITH_TIMEOUT(first.lastState(), stateBefore, startTimeoutMs);
    }
    QVERIFY(first.sync());
    QCOMPARE(first.lastState(), stateBefore);

    Peer later(laterArguments, environment());
    QVERIFY(later.finishes());
    QCOMPARE(later.process().exitCode(), 0);
    QVERIFY(!later.saw("ready"));  // it started no app of its own

    // The later start ends only once the running instance has handled its request.
    QVERIFY(first.sync());
    QCOMPARE(first.lastState(), stateAfter);
  }

  void aLockLeftByAKilledInstanceDoesNotBlockTheNextStart() {
    {
      Peer crashed({}, environment());
      QTRY_VERIFY_WITH_TIMEOUT(crashed.saw("ready"), startTimeoutMs);
      // A killed process cannot clean up after itself, so its lock file and socket stay behind,
      // which the two checks below make sure of.
      crashed.process().kill();
      QVERIFY(crashed.process().waitForFinished(startTimeoutMs));
    }
    QVERIFY(QFile::exists(LinuxSingleInstance::lockFilePath(runtimeDirectory_->path(), key_)));
    QVERIFY(QFile::exists(LinuxSingleInstance::serverName(runtimeDirectory_->path(), key_)));

    Peer next({}, environment());
    QTRY_VERIFY_WITH_TIMEOUT(next.saw("ready"), startTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(next.lastState(), QByteArray("state visible=1 minimized=0 maximized=1"), startTimeoutMs);

    // And it answers later starts itself.
    next.send("hide");
    QTRY_COMPARE_WITH_TIMEOUT(next.lastState(), QByteArray("state visible=0 minimized=0 maximized=1"), startTimeoutMs);
    Peer later({}, environment());
    QVERIFY(later.finishes());
    QCOMPARE(later.process().exitCode(), 0);
    QVERIFY(next.sync());
    QCOMPARE(next.lastState(), QByteArray("state visible=1 minimized=0 maximized=1"));

    next.send("quit");  // destroying the window ends the program with 0
    QVERIFY(next.finishes());
    QCOMPARE(next.process().exitCode(), 0);
  }

  void laterStartEndsWhenTheRunningInstanceCannotBeReached() {
    // An instance that holds the lock but does not listen yet, as one that is still starting.
    QLockFile starting(LinuxSingleInstance::lockFilePath(runtimeDirectory_->path(), key_));
    // This test process owns the lock and stays alive, unlike the killed instance above, so the
    // lock has a living owner.
    QVERIFY(starting.tryLock(0));

    Peer later({}, environment());
    QVERIFY(later.finishes());
    QCOMPARE(later.process().exitCode(), 0);
    QVERIFY(!later.saw("ready"));
  }

  void failedStartEndsWithOne() {
    QProcessEnvironment failing = environment();
    // Inserted after environment() has run, since that function removes the variable.
    failing.insert(QStringLiteral("CORVEL_PEER_FAIL"), QStringLiteral("1"));
    Peer peer({}, failing);
    QVERIFY(peer.finishes());
    QCOMPARE(peer.process().exitCode(), 1);
    QVERIFY(peer.process().readAllStandardError().contains("the peer was told to fail"));
    QVERIFY(!peer.saw("ready"));
    QVERIFY(peer.lastState().isEmpty());  // the window was never shown
  }

  void startsAloneWhenTheLockCannotBeTaken() {
    // A folder that cannot exist: below a plain file.
    QFile file(runtimeDirectory_->filePath(QStringLiteral("plain-file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    LinuxSingleInstance instance(key_, file.fileName() + QStringLiteral("/runtime"));
    // Without a usable lock the instance counts as the first one, so the app still starts.
    QCOMPARE(instance.claim({}), SingleInstance::Outcome::firstInstance);
  }

 private:
  // Starts from the system environment so that the peer keeps what it needs to run, then drops
  // CORVEL_PEER_FAIL in case the calling shell has it set.
  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory_->path());
    environment.insert(QStringLiteral("CORVEL_SINGLE_INSTANCE_KEY"), key_);
    environment.remove(QStringLiteral("CORVEL_PEER_FAIL"));
    return environment;
  }

  std::unique_ptr<QTemporaryDir> runtimeDirectory_;
  QString key_;
};
CORVEL_TEST(SingleInstanceTest);

#include "tst_single_instance.moc"
