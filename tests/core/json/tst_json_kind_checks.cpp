// The features and the services read JSON through the strict and lenient readers of
// app/core/json: a hand-written check of a value's kind (is_string(), is_object(), …) in their
// code fails here, with its place.

#include "tests/support/test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QRegularExpression& kindCheck() {
  static const QRegularExpression pattern(
      QStringLiteral("(\\.|->)\\s*is_(string|number\\w*|object|array|boolean|null|discarded|primitive|structured)"
                     "\\s*\\("));
  return pattern;
}

// The places of kind checks in the files under `folders`; `read` counts the files read.
QStringList kindChecksIn(const QString& sourceDir, const QStringList& folders, int& read) {
  QStringList found;
  for (const QString& folder : folders) {
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString relative = file.mid(sourceDir.size() + 1);
      ++read;
      QFile text(file);
      if (!text.open(QIODevice::ReadOnly)) {
        found << relative + QStringLiteral(": cannot be read");
        continue;
      }
      int line = 0;
      while (!text.atEnd()) {
        ++line;
        const QString content = QString::fromUtf8(text.readLine());
        if (kindCheck().match(content).hasMatch()) {
          found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(content.trimmed());
        }
      }
    }
  }
  return found;
}

}  // namespace

class JsonKindChecksTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void thePatternFindsKindChecks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("found");
    QTest::newRow("member") << "if (body.is_object()) return {};" << true;
    QTest::newRow("pointer") << "if (!value->is_string()) fail();" << true;
    QTest::newRow("number kinds") << "value.is_number_unsigned()" << true;
    QTest::newRow("discarded") << "frame.is_discarded()" << true;
    QTest::newRow("a reader") << "if (reader.isObject()) read();" << false;
    QTest::newRow("a word") << "this_is_object_like" << false;
  }
  void thePatternFindsKindChecks() {
    QFETCH(QString, line);
    QFETCH(bool, found);
    QCOMPARE(kindCheck().match(line).hasMatch(), found);
  }

  void featuresAndServicesReadThroughTheReaders() {
    int read = 0;
    const QStringList found = kindChecksIn(QStringLiteral(CORVEL_SOURCE_DIR),
                                           {QStringLiteral("app/features"), QStringLiteral("app/services")}, read);
    QVERIFY(read > 100);  // the tree was found
    if (!found.isEmpty()) QFAIL(qPrintable(found.join(QLatin1Char('\n'))));
  }
};

CORVEL_TEST(JsonKindChecksTest);
#include "tst_json_kind_checks.moc"
