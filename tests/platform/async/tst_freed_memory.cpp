#include "platform/async/freed_memory.h"
#include "platform/async/off_thread.h"
#include "tests/support/test_main.h"

#include <QByteArray>
#include <QList>
#include <QTest>

using namespace corvel::platform;

namespace freed_memory_cases {

// Fills the heap with blocks, lets go of every other one and hands the free memory back; then
// whether the kept blocks still hold what they held and the heap serves new blocks as before.
bool keptBlocksSurvive() {
  QList<QByteArray> blocks;
  for (int i = 0; i < 4000; ++i) blocks.append(QByteArray(1024 + i % 512, static_cast<char>('a' + i % 26)));
  for (int i = 0; i < blocks.size(); i += 2) blocks[i] = QByteArray();
  returnFreedMemory();
  for (int i = 1; i < blocks.size(); i += 2) {
    if (blocks[i] != QByteArray(1024 + i % 512, static_cast<char>('a' + i % 26))) return false;
  }
  const QByteArray fresh(8 * 1024 * 1024, 'z');
  return fresh.count('z') == fresh.size();
}

}  // namespace freed_memory_cases

// Handing freed memory back is harmless to what is in use, on whichever thread it runs.
class FreedMemoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void leavesTheMemoryInUseAsItWas_data() {
    QTest::addColumn<bool>("onWorker");
    QTest::newRow("on this thread") << false;
    QTest::newRow("on a worker") << true;
  }
  void leavesTheMemoryInUseAsItWas() {
    QFETCH(bool, onWorker);
    if (!onWorker) {
      QVERIFY(freed_memory_cases::keptBlocksSurvive());
      return;
    }
    QFuture<bool> survived = runOffThread([] { return freed_memory_cases::keptBlocksSurvive(); });
    survived.waitForFinished();
    QVERIFY(survived.result());
  }
};

CORVEL_TEST(FreedMemoryTest);

#include "tst_freed_memory.moc"
