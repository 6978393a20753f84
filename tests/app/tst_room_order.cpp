// The rooms of the code base depend one way only:
//   platform ← core ← ui ← auth ← desktop ← services ← router, shell ← features ← root ← runner
// and the feature rooms among themselves:
//   inventory, performance ← menu ← orders ← payments ← tables, kitchen, deliveries ← shifts ←
//   attendance ← leave, payroll, requests, support ← account ← home
// Every quoted include of a file under platform/, app/ and runner/ is read; one that reaches a
// higher room, or another room of the same level (router and shell, two feature rooms of one
// step), fails the check. A feature room's repository header holds the repository only: one that
// declares a provider fails too (the room's providers have their own files).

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
  int featureStep = -1;  // the place of a feature room in the feature order; -1 for the others
};

// The feature rooms in order: a room may include those of earlier steps only.
const QList<QStringList>& featureOrder() {
  static const QList<QStringList> order{
      {"inventory", "performance"},
      {"menu"},
      {"orders"},
      {"payments"},
      {"tables", "kitchen", "deliveries"},
      {"shifts"},
      {"attendance"},
      {"leave", "payroll", "requests", "support"},
      {"account"},
      {"home"},
  };
  return order;
}

int featureStepOf(const QString& feature) {
  for (qsizetype step = 0; step < featureOrder().size(); ++step) {
    if (featureOrder().at(step).contains(feature)) return int(step);
  }
  return -1;
}

// The room of a path relative to the source tree; none for a path outside the rooms.
std::optional<Room> roomOf(const QString& path) {
  static const QList<std::pair<QString, int>> rooms{
      {"platform/", 0},     {"app/core/", 1},     {"app/ui/", 2},     {"app/auth/", 3},
      {"app/desktop/", 4},  {"app/services/", 5}, {"app/router/", 6}, {"app/shell/", 6},
      {"app/root/", 8},     {"runner/", 9},
  };
  static const QLatin1String features("app/features/");
  if (path.startsWith(features)) {
    const QString feature = path.mid(features.size()).section(QLatin1Char('/'), 0, 0);
    return Room{features + feature, 7, featureStepOf(feature)};
  }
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
  if (to.level < from.level || to.name == from.name) return std::nullopt;
  if (from.level != 7) return QStringLiteral("router and shell include each other");
  if (from.featureStep < 0 || to.featureStep < 0) return QStringLiteral("a feature room stands outside the order");
  if (to.featureStep > from.featureStep) return QStringLiteral("a feature room includes a later one");
  if (to.featureStep == from.featureStep) return QStringLiteral("two feature rooms of one step include each other");
  return std::nullopt;
}

// Whether a line of a header declares a provider (of any kind: a family, a future, a notifier's).
bool declaresProvider(const QString& line) {
  static const QRegularExpression declaration(
      QStringLiteral("^\\s*(?:extern|inline)\\s+const\\s+(?:platform::)?\\w*Provider\\w*\\s*<"));
  return declaration.match(line).hasMatch();
}

// The includes that break the order, and the repository headers that declare a provider; `read`
// counts the files read.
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
      const bool repositoryHeader =
          relative.startsWith(QLatin1String("app/features/")) && relative.endsWith(QLatin1String("_repository.h"));
      int line = 0;
      while (!text.atEnd()) {
        ++line;
        const QString code = QString::fromUtf8(text.readLine());
        if (repositoryHeader && declaresProvider(code)) {
          found << QStringLiteral("%1:%2: a repository header declares a provider").arg(relative).arg(line);
        }
        const QRegularExpressionMatch match = include.match(code);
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
    QTest::newRow("a feature uses an earlier one") << "app/features/tables/a.h"
                                                   << "app/features/orders/b.h" << true;
    QTest::newRow("a feature uses one steps before") << "app/features/home/a.cpp"
                                                     << "app/features/inventory/b.h" << true;
    QTest::newRow("a feature uses itself") << "app/features/kitchen/a.cpp"
                                           << "app/features/kitchen/b.h" << true;
    QTest::newRow("a feature uses the shell") << "app/features/menu/a.cpp"
                                              << "app/shell/b.h" << true;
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
    QTest::newRow("a feature uses a later one") << "app/features/orders/a.cpp"
                                                << "app/features/attendance/b.h" << false;
    QTest::newRow("a feature uses the next") << "app/features/shifts/a.cpp"
                                             << "app/features/attendance/b.h" << false;
    QTest::newRow("a feature uses the top") << "app/features/attendance/a.cpp"
                                            << "app/features/home/b.h" << false;
    QTest::newRow("a feature uses one of its step") << "app/features/orders/a.cpp"
                                                    << "app/features/orders/b.h" << true;
    QTest::newRow("two of one step") << "app/features/kitchen/a.cpp"
                                     << "app/features/tables/b.h" << false;
    QTest::newRow("two of the first step") << "app/features/performance/a.cpp"
                                           << "app/features/inventory/b.h" << false;
    QTest::newRow("a feature outside the order") << "app/features/orders/a.cpp"
                                                 << "app/features/lounge/b.h" << false;
    QTest::newRow("from a feature outside the order") << "app/features/lounge/a.cpp"
                                                      << "app/features/orders/b.h" << false;
  }
  void theRulesKnowTheOrder() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, allowed);
    QCOMPARE(!violation(*roomOf(from), *roomOf(to)).has_value(), allowed);
  }

  void repositoryHeadersDeclareNoProvider_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("declares");
    QTest::newRow("a repository's provider")
        << "extern const platform::Provider<std::shared_ptr<OrdersRepository>> ordersRepositoryProvider;" << true;
    QTest::newRow("a future family") << "extern const platform::FutureProviderFamily<QList<Delivery>, QString> d;"
                                     << true;
    QTest::newRow("a notifier's") << "extern const platform::NotifierProvider<ShiftNotifier, int> shiftProvider;"
                                  << true;
    QTest::newRow("an inline one") << "inline const Provider<int> countProvider{buildCount};" << true;
    QTest::newRow("a comment naming one") << "// built by ordersRepositoryProvider" << false;
    QTest::newRow("the repository") << "class OrdersRepository {" << false;
    QTest::newRow("a method taking one") << "  void watch(const platform::Provider<int>& provider);" << false;
    QTest::newRow("a parameter of its own line") << "      const platform::Provider<int>& provider," << false;
  }
  void repositoryHeadersDeclareNoProvider() {
    QFETCH(QString, line);
    QFETCH(bool, declares);
    QCOMPARE(declaresProvider(line), declares);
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
