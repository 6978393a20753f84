/*
 * Compiles app/app_entry.h into a test program whose single case passes unconditionally.
 */
#include "app/app_entry.h"
#include "tests/support/test_main.h"

#include <QTest>

class AppEntryTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void placeholderBuildsItsRoot() { QVERIFY(true); }
};
CORVEL_TEST(AppEntryTest);

#include "tst_app_entry.moc"
