// The rooms of the code base depend one way only:
//   platform ← core ← ui ← auth ← desktop ← services ← router, shell ← features ← root ← runner
// Every quoted include of a file under platform/, app/ and runner/ is read; one that reaches a
// higher room, or the other room of the same level (router and shell), fails the check.

#include "tests/support/test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace {

struct Room {
  QString name;
  int level;
};

// The room of a path relative to the source tree; none for a path outside the rooms.
std::optional<Room> roomOf(const QString& path) {
  static const QList<std::pair<QString, int>> rooms{
      {"platform/", 0},     {"app/core/", 1},     {"app/ui/", 2},     {"app/auth/", 3},
      {"app/desktop/", 4},  {"app/services/", 5}, {"app/router/", 6}, {"app/shell/", 6},
      {"app/features/", 7}, {"app/root/", 8},     {"runner/", 9},
  };
  for (const auto& [prefix, level] : rooms) {
    if (path.startsWith(prefix)) return Room{prefix.chopped(1), level};
  }
  if (path.startsWith(QLatin1String("app/"))) return Room{QStringLiteral("app"), -1};  // belongs to no room
  return std::nullopt;
}

// Why `from` may not include `to`, or none when it may.
std::optional<QString> violation(const Room& from, const Room& to) {
  if (from.level < 0) return QStringLiteral("the file stands in no room");
  if (to.level > from.level) return QStringLiteral("a lower room includes a higher one");
  if (to.level == from.level && to.name != from.name && !from.name.startsWith(QLatin1String("app/features")))
    return QStringLiteral("router and shell include each other");
  return std::nullopt;
}

// The includes that break the order; `read` counts the files read.
QStringList violationsIn(const QString& sourceDir, int& read) {
  static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
  QStringList found;
  for (const char* top : {"platform", "app", "runner"}) {
    QDirIterator it(sourceDir + QLatin1Char('/') + QLatin1String(top), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString relative = file.mid(sourceDir.size() + 1);
      const std::optional<Room> from = roomOf(relative);
      if (!from) continue;
      ++read;
      QFile text(file);
      if (!text.open(QIODevice::ReadOnly)) {
        found << relative + QStringLiteral(": cannot be read");
        continue;
      }
      int line = 0;
      while (!text.atEnd()) {
        ++line;
        const QRegularExpressionMatch match = include.match(QString::fromUtf8(text.readLine()));
        if (!match.hasMatch()) continue;
        const std::optional<Room> to = roomOf(match.captured(1));
        if (!to) continue;
        if (const std::optional<QString> why = violation(*from, *to)) {
          found << QStringLiteral("%1:%2 includes %3: %4").arg(relative).arg(line).arg(match.captured(1), *why);
        }
      }
    }
  }
  return found;
}

}  // namespace

class RoomOrderTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theRulesKnowTheOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("ui uses core") << "app/ui/a.h"
                                  << "app/core/b.h" << true;
    QTest::newRow("core uses platform") << "app/core/a.h"
                                        << "platform/b.h" << true;
    QTest::newRow("a room uses itself") << "app/shell/a.h"
                                        << "app/shell/b.h" << true;
    QTest::newRow("a feature uses another") << "app/features/orders/a.h"
                                            << "app/features/tables/b.h" << true;
    QTest::newRow("root uses a feature") << "app/root/a.cpp"
                                         << "app/features/orders/b.h" << true;
    QTest::newRow("core uses auth") << "app/core/a.cpp"
                                    << "app/auth/b.h" << false;
    QTest::newRow("platform uses core") << "platform/a.cpp"
                                        << "app/core/b.h" << false;
    QTest::newRow("shell uses a feature") << "app/shell/a.cpp"
                                          << "app/features/orders/b.h" << false;
    QTest::newRow("router uses shell") << "app/router/a.cpp"
                                       << "app/shell/b.h" << false;
    QTest::newRow("shell uses router") << "app/shell/a.cpp"
                                       << "app/router/b.h" << false;
    QTest::newRow("a feature uses root") << "app/features/orders/a.cpp"
                                         << "app/root/b.h" << false;
    QTest::newRow("a file outside the rooms") << "app/a.cpp"
                                              << "app/core/b.h" << false;
  }
  void theRulesKnowTheOrder() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, allowed);
    QCOMPARE(!violation(*roomOf(from), *roomOf(to)).has_value(), allowed);
  }

  void noRoomIncludesAHigherOne() {
    int read = 0;
    const QStringList found = violationsIn(QStringLiteral(CORVEL_SOURCE_DIR), read);
    QVERIFY(read > 100);  // the tree was found
    if (!found.isEmpty()) QFAIL(qPrintable(found.join(QLatin1Char('\n'))));
  }
};

CORVEL_TEST(RoomOrderTest);
#include "tst_room_order.moc"
