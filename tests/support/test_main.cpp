#include "tests/support/test_main.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Runs every registered class. "-class NAME" (repeatable) runs only those classes; "-shard K/N" only
// the K-th of N shares of them (by name, every N-th from the K-th), so that one folder can run as
// several processes at once; every other argument goes to QTest for each class.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("corvel-staff-tests"));

  QStringList only;
  QStringList args;
  int shard = 0;
  int shards = 1;
  const QStringList all = QApplication::arguments();
  for (int i = 0; i < all.size(); ++i) {
    if (i > 0 && all[i] == QLatin1String("-class") && i + 1 < all.size()) {
      only << all[++i];
      continue;
    }
    if (i > 0 && all[i] == QLatin1String("-shard") && i + 1 < all.size()) {
      const QStringList parts = all[++i].split(u'/');
      bool kRead = false;
      bool nRead = false;
      shard = parts.size() == 2 ? parts[0].toInt(&kRead) - 1 : -1;
      shards = parts.size() == 2 ? parts[1].toInt(&nRead) : 0;
      if (!kRead || !nRead || shards < 1 || shard < 0 || shard >= shards) {
        std::fprintf(stderr, "-shard takes K/N with 1 <= K <= N\n");
        return 2;
      }
      continue;
    }
    args << all[i];
  }

  // The shares are cut from the classes in name order, the same in every build; they run in the
  // order they registered.
  std::vector<const char*> names;
  for (const auto& entry : corvel::test::entries()) names.push_back(entry.name);
  std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
  const auto inShard = [&](const char* name) {
    const auto place = std::find_if(names.begin(), names.end(), [name](const char* n) { return !std::strcmp(n, name); });
    return (place - names.begin()) % shards == shard;
  };

  int failed = 0;
  int ran = 0;
  for (const auto& entry : corvel::test::entries()) {
    if (!inShard(entry.name)) continue;
    if (!only.isEmpty() && !only.contains(QLatin1String(entry.name))) continue;
    auto object = entry.factory();
    ++ran;
    if (QTest::qExec(object.get(), args) != 0) ++failed;
  }
  std::fprintf(stderr, "%d test classes run, %d failed\n", ran, failed);
  return failed == 0 ? 0 : 1;
}
