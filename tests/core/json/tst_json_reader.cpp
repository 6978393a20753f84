#include "app/core/json/json_reader.h"
#include "app/core/json/json_text_limit.h"
#include "tests/support/test_main.h"

#include <QTest>

using corvel::JsonFormatError;
using corvel::JsonReader;
using nlohmann::json;

namespace {

struct Item {
  qint64 n = 0;
};

Item readItem(const json& value) { return Item{JsonReader(value, QStringLiteral("Item")).requiredInteger("n")}; }
// An item whose "n" is negative is no item.
std::optional<Item> tryReadItem(const json& value) {
  const Item item = readItem(value);
  return item.n < 0 ? std::nullopt : std::optional<Item>(item);
}

QString numbersOf(const QList<Item>& items) {
  QStringList numbers;
  for (const Item& item : items) numbers.push_back(QString::number(item.n));
  return numbers.join(QLatin1Char(','));
}

QString shown(const std::optional<QString>& text) { return text.value_or(QStringLiteral("<none>")); }
QString shown(const std::optional<qint64>& number) {
  return number ? QString::number(*number) : QStringLiteral("<none>");
}
QString shown(const std::optional<QDateTime>& time) {
  return time ? time->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("<none>");
}

// What the reader of `kind` gives for the key "v", written as a text.
QString readAs(const QString& kind, const JsonReader& in) {
  if (kind == QLatin1String("requiredText")) return in.requiredText("v");
  if (kind == QLatin1String("optionalText")) return shown(in.optionalText("v"));
  if (kind == QLatin1String("text")) return in.text("v", QStringLiteral("fallback"));
  if (kind == QLatin1String("boolean")) return in.boolean("v", true) ? QStringLiteral("true") : QStringLiteral("false");
  if (kind == QLatin1String("requiredInteger")) return QString::number(in.requiredInteger("v"));
  if (kind == QLatin1String("optionalInteger")) return shown(in.optionalInteger("v"));
  if (kind == QLatin1String("integer")) return QString::number(in.integer("v", 7));
  if (kind == QLatin1String("truncated")) return QString::number(in.truncatedInteger("v"));
  if (kind == QLatin1String("money")) return QString::number(in.money("v"));
  if (kind == QLatin1String("requiredDateTime")) return shown(std::optional<QDateTime>(in.requiredDateTime("v")));
  if (kind == QLatin1String("optionalDateTime")) return shown(in.optionalDateTime("v"));
  if (kind == QLatin1String("texts")) return in.texts("v").join(QLatin1Char(','));
  if (kind == QLatin1String("items")) {
    QStringList numbers;
    for (const Item& item : in.list("v", readItem)) numbers.push_back(QString::number(item.n));
    return numbers.join(QLatin1Char(','));
  }
  if (kind == QLatin1String("required")) return QString::fromStdString(in.required("v").dump());
  if (kind == QLatin1String("optionalObject")) {
    const json* found = in.optionalObject("v");
    return found ? QString::fromStdString(found->dump()) : QStringLiteral("<none>");
  }
  if (kind == QLatin1String("optionalList")) {
    const json* found = in.optionalList("v");
    return found ? QString::fromStdString(found->dump()) : QStringLiteral("<none>");
  }
  if (kind == QLatin1String("textsSkipping")) return in.textsSkippingOthers("v").join(QLatin1Char(','));
  if (kind == QLatin1String("itemsSkipping")) return numbersOf(in.objectsSkippingOthers("v", readItem));
  if (kind == QLatin1String("tryItemsSkipping")) return numbersOf(in.objectsSkippingOthers("v", tryReadItem));
  if (kind == QLatin1String("optionalReals")) {
    QStringList numbers;
    for (const std::optional<double>& number : in.optionalReals("v")) {
      numbers.push_back(number ? QString::number(*number) : QStringLiteral("<none>"));
    }
    return numbers.join(QLatin1Char(','));
  }
  qFatal("unknown reader kind");
}

}  // namespace

class JsonReaderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row reads the key "v" of a "Thing"; a failing row names the model and the key that its
  // error must carry.
  void reads_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");  // the value read, or empty when the read fails
    QTest::addColumn<QString>("model");     // of the error
    QTest::addColumn<QString>("key");       // of the error; empty: the value as a whole

    const QString fails;
    const QString thing = QStringLiteral("Thing");
    const QString v = QStringLiteral("v");

    QTest::newRow("text") << "requiredText"
                          << R"({"v": "Phở"})"
                          << "Phở"
                          << ""
                          << "";
    QTest::newRow("text missing") << "requiredText"
                                  << R"({})" << fails << thing << v;
    QTest::newRow("text null") << "requiredText"
                               << R"({"v": null})" << fails << thing << v;
    QTest::newRow("text a number") << "requiredText"
                                   << R"({"v": 5})" << fails << thing << v;
    QTest::newRow("optional text missing") << "optionalText"
                                           << R"({})"
                                           << "<none>"
                                           << ""
                                           << "";
    QTest::newRow("optional text null") << "optionalText"
                                        << R"({"v": null})"
                                        << "<none>"
                                        << ""
                                        << "";
    QTest::newRow("optional text empty") << "optionalText"
                                         << R"({"v": ""})"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("optional text a list") << "optionalText"
                                          << R"({"v": []})" << fails << thing << v;
    QTest::newRow("text default") << "text"
                                  << R"({})"
                                  << "fallback"
                                  << ""
                                  << "";
    QTest::newRow("text default, wrong kind") << "text"
                                              << R"({"v": false})" << fails << thing << v;

    QTest::newRow("bool") << "boolean"
                          << R"({"v": false})"
                          << "false"
                          << ""
                          << "";
    QTest::newRow("bool default") << "boolean"
                                  << R"({"v": null})"
                                  << "true"
                                  << ""
                                  << "";
    QTest::newRow("bool a text") << "boolean"
                                 << R"({"v": "true"})" << fails << thing << v;
    QTest::newRow("bool a number") << "boolean"
                                   << R"({"v": 1})" << fails << thing << v;

    QTest::newRow("12000") << "requiredInteger"
                           << R"({"v": 12000})"
                           << "12000"
                           << ""
                           << "";
    QTest::newRow("12000.0") << "requiredInteger"
                             << R"({"v": 12000.0})" << fails << thing << v;
    QTest::newRow("12000.5") << "requiredInteger"
                             << R"({"v": 12000.5})" << fails << thing << v;
    QTest::newRow("integer a text") << "requiredInteger"
                                    << R"({"v": "12000"})" << fails << thing << v;
    QTest::newRow("integer missing") << "requiredInteger"
                                     << R"({})" << fails << thing << v;
    QTest::newRow("2^63 - 1") << "requiredInteger"
                              << R"({"v": 9223372036854775807})"
                              << "9223372036854775807"
                              << ""
                              << "";
    QTest::newRow("-2^63") << "requiredInteger"
                           << R"({"v": -9223372036854775808})"
                           << "-9223372036854775808"
                           << ""
                           << "";
    QTest::newRow("2^63") << "requiredInteger"
                          << R"({"v": 9223372036854775808})" << fails << thing << v;
    QTest::newRow("2^64") << "requiredInteger"
                          << R"({"v": 18446744073709551616})" << fails << thing << v;
    QTest::newRow("-2^63 - 1") << "requiredInteger"
                               << R"({"v": -9223372036854775809})" << fails << thing << v;
    QTest::newRow("optional integer null") << "optionalInteger"
                                           << R"({"v": null})"
                                           << "<none>"
                                           << ""
                                           << "";
    QTest::newRow("optional integer 2^63") << "optionalInteger"
                                           << R"({"v": 9223372036854775808})" << fails << thing << v;
    QTest::newRow("integer default") << "integer"
                                     << R"({})"
                                     << "7"
                                     << ""
                                     << "";

    QTest::newRow("money 12000") << "money"
                                 << R"({"v": 12000})"
                                 << "12000"
                                 << ""
                                 << "";
    QTest::newRow("money 12000.0") << "money"
                                   << R"({"v": 12000.0})" << fails << thing << v;
    QTest::newRow("money missing") << "money"
                                   << R"({})"
                                   << "0"
                                   << ""
                                   << "";
    QTest::newRow("truncated 12000.9") << "truncated"
                                       << R"({"v": 12000.9})"
                                       << "12000"
                                       << ""
                                       << "";
    QTest::newRow("truncated -5.7") << "truncated"
                                    << R"({"v": -5.7})"
                                    << "-5"
                                    << ""
                                    << "";
    QTest::newRow("truncated integer") << "truncated"
                                       << R"({"v": 12000})"
                                       << "12000"
                                       << ""
                                       << "";
    QTest::newRow("truncated 2^63") << "truncated"
                                    << R"({"v": 9223372036854775808})" << fails << thing << v;
    QTest::newRow("truncated 1e19") << "truncated"
                                    << R"({"v": 1e19})" << fails << thing << v;
    QTest::newRow("truncated a text") << "truncated"
                                      << R"({"v": "1"})" << fails << thing << v;

    QTest::newRow("date-time") << "requiredDateTime"
                               << R"({"v": "2026-03-01T08:30:00.250+07:00"})"
                               << "2026-03-01T01:30:00.250Z"
                               << ""
                               << "";
    QTest::newRow("impossible date") << "requiredDateTime"
                                     << R"({"v": "2026-02-30T08:00:00Z"})" << fails << thing << v;
    QTest::newRow("not a date") << "requiredDateTime"
                                << R"({"v": "yesterday"})" << fails << thing << v;
    QTest::newRow("date-time a number") << "requiredDateTime"
                                        << R"({"v": 1767225600})" << fails << thing << v;
    QTest::newRow("date-time missing") << "requiredDateTime"
                                       << R"({})" << fails << thing << v;
    QTest::newRow("optional date-time null") << "optionalDateTime"
                                             << R"({"v": null})"
                                             << "<none>"
                                             << ""
                                             << "";
    QTest::newRow("optional date-time invalid") << "optionalDateTime"
                                                << R"({"v": ""})" << fails << thing << v;

    QTest::newRow("texts") << "texts"
                           << R"({"v": ["a", "b"]})"
                           << "a,b"
                           << ""
                           << "";
    QTest::newRow("texts missing") << "texts"
                                   << R"({})"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("texts with a number") << "texts"
                                         << R"({"v": ["a", 1]})" << fails << thing << v;
    QTest::newRow("texts not a list") << "texts"
                                      << R"({"v": "a"})" << fails << thing << v;
    QTest::newRow("models") << "items"
                            << R"({"v": [{"n": 1}, {"n": 2}]})"
                            << "1,2"
                            << ""
                            << "";
    QTest::newRow("models missing") << "items"
                                    << R"({"v": null})"
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("models not a list") << "items"
                                       << R"({"v": {"n": 1}})" << fails << thing << v;
    QTest::newRow("model not an object") << "items"
                                         << R"({"v": [{"n": 1}, 2]})" << fails << "Item"
                                         << "";
    QTest::newRow("model with a bad key") << "items"
                                          << R"({"v": [{"n": 1.5}]})" << fails << "Item"
                                          << "n";

    QTest::newRow("any value") << "required"
                               << R"({"v": {"a": 1}})"
                               << R"({"a":1})"
                               << ""
                               << "";
    QTest::newRow("any value missing") << "required"
                                       << R"({"v": null})" << fails << thing << v;
    QTest::newRow("not an object") << "requiredText"
                                   << R"(["v"])" << fails << thing << "";

    QTest::newRow("object") << "optionalObject" << R"({"v": {"a": 1}})" << R"({"a":1})" << "" << "";
    QTest::newRow("object missing") << "optionalObject" << R"({"v": null})" << "<none>" << "" << "";
    QTest::newRow("object a list") << "optionalObject" << R"({"v": [1]})" << fails << thing << v;
    QTest::newRow("list") << "optionalList" << R"({"v": [1, "a"]})" << R"([1,"a"])" << "" << "";
    QTest::newRow("list missing") << "optionalList" << R"({})" << "<none>" << "" << "";
    QTest::newRow("list an object") << "optionalList" << R"({"v": {}})" << fails << thing << v;

    QTest::newRow("texts skipping others") << "textsSkipping" << R"({"v": ["a", 1, null, "b", {}]})" << "a,b" << ""
                                           << "";
    QTest::newRow("texts skipping, missing") << "textsSkipping" << R"({})" << "" << "" << "";
    QTest::newRow("texts skipping, not a list") << "textsSkipping" << R"({"v": "a"})" << fails << thing << v;
    QTest::newRow("models skipping others") << "itemsSkipping" << R"({"v": [{"n": 1}, 2, "x", null, {"n": 3}]})"
                                            << "1,3" << "" << "";
    QTest::newRow("models skipping, a bad model fails")
        << "itemsSkipping" << R"({"v": [{"n": 1}, {"n": "2"}]})" << fails << "Item" << "n";
    QTest::newRow("models skipping, not a list") << "itemsSkipping" << R"({"v": {"n": 1}})" << fails << thing << v;
    QTest::newRow("models skipping those read as none")
        << "tryItemsSkipping" << R"({"v": [{"n": -1}, {"n": 2}, [], {"n": 4}]})" << "2,4" << "" << "";

    QTest::newRow("numbers or nulls") << "optionalReals" << R"({"v": [1, 2.5, null]})" << "1,2.5,<none>" << "" << "";
    QTest::newRow("numbers, missing") << "optionalReals" << R"({})" << "" << "" << "";
    QTest::newRow("numbers with a text") << "optionalReals" << R"({"v": [1, "2"]})" << fails << thing << v;
    QTest::newRow("numbers not a list") << "optionalReals" << R"({"v": 1})" << fails << thing << v;
  }
  void reads() {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QFETCH(QString, model);
    QFETCH(QString, key);
    const json value = json::parse(body.toStdString());
    try {
      const QString got = readAs(kind, JsonReader(value, QStringLiteral("Thing")));
      QVERIFY2(model.isEmpty(), qPrintable(QStringLiteral("read ") + got));
      QCOMPARE(got, expected);
    } catch (const JsonFormatError& error) {
      QVERIFY2(!model.isEmpty(), error.what());
      QCOMPARE(error.model(), model);
      QCOMPARE(error.key(), key);
      // The message names both, for the log.
      const QString message = QString::fromUtf8(error.what());
      QVERIFY2(message.startsWith(model), error.what());
      if (!key.isEmpty()) QVERIFY2(message.contains(QLatin1Char('"') + key + QLatin1Char('"')), error.what());
    }
  }

  // A text from outside is cut to a bounded length, on a character boundary, before anything lays
  // it out: a 5 MB dish name arrives as its first 16 KB.
  void longTextsAreCut() {
    const std::string name = std::string(5 * 1024 * 1024, 'a');
    const QString read = JsonReader(json{{"name", name}}, QStringLiteral("Thing")).requiredText("name");
    QCOMPARE(read.size(), corvel::maxJsonTextBytes);
    // "ệ" is three bytes: the cut never splits it.
    std::string wide;
    while (qsizetype(wide.size()) < corvel::maxJsonTextBytes + 8) wide += "ệ";
    const QString cut = JsonReader(json{{"name", wide}}, QStringLiteral("Thing")).requiredText("name");
    QCOMPARE(cut, QString(corvel::maxJsonTextBytes / 3, QChar(0x1EC7)));
    QCOMPARE(JsonReader(json{{"name", "Phở"}}, QStringLiteral("Thing")).requiredText("name"), QStringLiteral("Phở"));
  }
};

CORVEL_TEST(JsonReaderTest);
#include "tst_json_reader.moc"
