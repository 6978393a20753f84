#include "tests/support/test_main.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <vector>

namespace corvel::test {
namespace {

struct Entry {
  const char* name;
  TestFactory factory;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

}  // namespace

int registerTestClass(const char* name, TestFactory factory) {
  entries().push_back({name, std::move(factory)});
  return static_cast<int>(entries().size());
}

}  // namespace corvel::test

// Runs every registered class. "-class NAME" (repeatable) runs only those classes; every other
// argument goes to QTest for each class.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvel-staff-tests"));

  QStringList only;
  QStringList args;
  const QStringList all = QApplication::arguments();
  for (int i = 0; i < all.size(); ++i) {
    if (i > 0 && all[i] == QLatin1String("-class") && i + 1 < all.size()) {
      only << all[++i];
      continue;
    }
    args << all[i];
  }

  int failed = 0;
  int ran = 0;
  for (const auto& entry : corvel::test::entries()) {
    if (!only.isEmpty() && !only.contains(QLatin1String(entry.name))) continue;
    auto object = entry.factory();
    ++ran;
    if (QTest::qExec(object.get(), args) != 0) ++failed;
  }
  std::fprintf(stderr, "%d test classes run, %d failed\n", ran, failed);
  return failed == 0 ? 0 : 1;
}
