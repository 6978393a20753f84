#include "app/core/json/json_reader.h"
#include "app/core/json/json_text_reader.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <algorithm>

using corvel::JsonFormatError;
using corvel::JsonReader;
using corvel::JsonText;
using corvel::JsonTextReader;
using corvel::JsonTextValue;
using nlohmann::json;

namespace text_reading {

const QString none = QStringLiteral("<none>");

QString shown(const std::optional<QString>& text) { return text ? QString(QLatin1Char('"') + *text + QLatin1Char('"')) : none; }
QString shown(const std::optional<qint64>& number) { return number ? QString::number(*number) : none; }
QString shown(const std::optional<double>& number) { return number ? QString::number(*number, 'g', 17) : none; }
QString shown(const std::optional<QDateTime>& time) {
  if (!time) return none;
  return time->toUTC().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + QString::number(time->timeSpec());
}

// Every reading of the key "v" that both readers have, each written as its value or its error.
template <typename In>
QStringList readingsOf(const In& in) {
  QStringList readings;
  const auto reading = [&readings](auto read) {
    try {
      readings.push_back(read());
    } catch (const JsonFormatError& error) {
      readings.push_back(QStringLiteral("fails: ") + QString::fromUtf8(error.what()));
    } catch (const corvel::detail::JsonTextNotPlain&) {
      readings.push_back(QStringLiteral("<document>"));
    }
  };
  reading([&] { return shown(in.find("v") ? std::optional<QString>(QStringLiteral("found")) : std::nullopt); });
  reading([&] { return in.requiredText("v"); });
  reading([&] { return shown(in.optionalText("v")); });
  reading([&]() -> QString {
    const std::optional<QString> first = in.optionalSharedText("v");
    const std::optional<QString> again = in.optionalSharedText("v");
    return shown(again) + (first && again->isSharedWith(*first) ? QStringLiteral(" shared") : QString());
  });
  reading([&] { return in.boolean("v", true) ? QStringLiteral("true") : QStringLiteral("false"); });
  reading([&] { return QString::number(in.requiredInteger("v")); });
  reading([&] { return shown(in.optionalInteger("v")); });
  reading([&] { return QString::number(in.truncatedInteger("v", 7)); });
  reading([&] { return shown(in.optionalReal("v")); });
  reading([&] { return shown(std::optional<QDateTime>(in.requiredDateTime("v"))); });
  reading([&] { return shown(in.optionalDateTime("v")); });
  reading([&] { return shown(in.tolerantDateTime("v")); });
  reading([&] { return in.textForm("v"); });
  reading([&] {
    QStringList numbers;
    for (qint64 n : in.list("v", [](const auto& item) { return In(item, QStringLiteral("Item")).integer("n"); })) {
      numbers.push_back(QString::number(n));
    }
    return numbers.join(QLatin1Char(','));
  });
  return readings;
}

}  // namespace text_reading

using text_reading::readingsOf;

// A reader over an object's text reads every key as the reader over its decoded document does:
// the same values and, word for word, the same errors. Where only the document can tell (the JSON
// text of a decimal, a list or an object), it says so instead of guessing.
class JsonTextReaderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readsAsTheDocumentReader_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("a text") << QByteArray(R"({"v":"Phở"})");
    QTest::newRow("a short text escaped") << QByteArray(R"({"v":"RE\u0041DY"})");
    QTest::newRow("a text too long to share") << QByteArray(R"({"v":"0123456789012345678901234567890123456789012345678"})");
    QTest::newRow("every escape") << QByteArray("{\"v\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0000\\u00e9\\u1edf\\ud83d\\ude00\"}");
    QTest::newRow("missing") << QByteArray(R"({"w":1})");
    QTest::newRow("null") << QByteArray(R"({"v":null})");
    QTest::newRow("an escaped key") << QByteArray(R"({"\u0076":"x"})");
    QTest::newRow("a key twice: the last") << QByteArray(R"({"v":"a","w":1,"v":"b"})");
    QTest::newRow("a key twice, escaped the last time") << QByteArray(R"({"v":"a","\u0076":"b"})");
    QTest::newRow("a key twice, null the last time") << QByteArray(R"({"v":"a","v":null})");
    QTest::newRow("a key that only starts as the key") << QByteArray(R"({"vv":"a","v ":"b"})");
    QTest::newRow("true") << QByteArray(R"({"v":true})");
    QTest::newRow("false") << QByteArray(R"({"v":false})");
    QTest::newRow("0") << QByteArray(R"({"v":0})");
    QTest::newRow("-0") << QByteArray(R"({"v":-0})");
    QTest::newRow("-0.0") << QByteArray(R"({"v":-0.0})");
    QTest::newRow("12000.0") << QByteArray(R"({"v":12000.0})");
    QTest::newRow("-1.5") << QByteArray(R"({"v":-1.5})");
    QTest::newRow("0.1") << QByteArray(R"({"v":0.1})");
    QTest::newRow("a fraction past a double's digits")
        << QByteArray(R"({"v":1.00000000000000011102230246251565404236316680908203125})");
    QTest::newRow("2^63 - 1") << QByteArray(R"({"v":9223372036854775807})");
    QTest::newRow("-2^63") << QByteArray(R"({"v":-9223372036854775808})");
    QTest::newRow("2^63") << QByteArray(R"({"v":9223372036854775808})");
    QTest::newRow("2^64 - 1") << QByteArray(R"({"v":18446744073709551615})");
    QTest::newRow("2^64") << QByteArray(R"({"v":18446744073709551616})");
    QTest::newRow("-2^63 - 1") << QByteArray(R"({"v":-9223372036854775809})");
    QTest::newRow("2^63 as a decimal") << QByteArray(R"({"v":9223372036854775807.5})");
    QTest::newRow("-2^63 as a decimal") << QByteArray(R"({"v":-9223372036854775808.9})");
    QTest::newRow("300 digits") << QByteArray("{\"v\":1" + QByteArray(299, '0') + "}");
    QTest::newRow("a time") << QByteArray(R"({"v":"2025-03-09T14:05:00.250Z"})");
    QTest::newRow("a time with an offset") << QByteArray(R"({"v":"2025-03-09T21:05:00+07:00"})");
    QTest::newRow("no time") << QByteArray(R"({"v":"2025-02-30T08:00:00Z"})");
    QTest::newRow("a list of objects") << QByteArray(R"({"v":[{"n":1},{"n":2,"n":3},{}]})");
    QTest::newRow("a list holding a text") << QByteArray(R"({"v":[{"n":1},"x"]})");
    QTest::newRow("an object") << QByteArray(R"({"v":{"b":1,"a":[2]}})");
    QTest::newRow("an object of many keys")
        << []() -> QByteArray {
             QByteArray body = "{";
             for (int i = 0; i < 60; ++i) body += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
             return body + "\"v\":\"late\",\"k1\":null}";
           }();
    QTest::newRow("a text past the bound, cut in a character")
        << QByteArray("{\"v\":\"" + QByteArray(16 * 1024 - 1, 'a') + "\\u1edf\"}");
  }
  void readsAsTheDocumentReader() {
    QFETCH(QByteArray, body);
    const json document = json::parse(body.begin(), body.end());
    const JsonText text(body);
    QVERIFY(text.isRead());
    const QStringList expected = readingsOf(JsonReader(document, QStringLiteral("Thing")));
    const QStringList actual = readingsOf(JsonTextReader(JsonTextValue(text, 0), QStringLiteral("Thing")));
    QCOMPARE(actual.size(), expected.size());
    const json* value = JsonReader(document, QStringLiteral("Thing")).find("v");
    for (qsizetype i = 0; i < actual.size(); ++i) {
      // Only the JSON text of a decimal, a list or an object is left to the document.
      if (actual.at(i) == QLatin1String("<document>")) {
        QVERIFY(value && (value->is_number_float() || value->is_structured()));
        continue;
      }
      QCOMPARE(actual.at(i), expected.at(i));
    }
  }

  // A model read from its text is the one read from its decoded document, and an error the same.
  void readJsonTextFallsBackToTheDocument_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");  // "<none>": the decoder does not take the text
    QTest::newRow("plain") << QByteArray(R"({"v":"a","w":"b"})") << "ab";
    QTest::newRow("a decimal's text") << QByteArray(R"({"v":12.50})") << "12.5";
    QTest::newRow("an object's text") << QByteArray(R"({"v":{"b":1,"a":2}})") << R"({"a":2,"b":1})";
    QTest::newRow("an exponent, for the decoder") << QByteArray(R"({"v":1E2})") << "100.0";
    QTest::newRow("deeper than the scan's bound")
        << QByteArray("{\"v\":\"a\",\"x\":" + QByteArray(200, '[') + QByteArray(200, ']') + "}") << "a";
    QTest::newRow("a wrong kind") << QByteArray(R"({"v":"a","w":[]})") << "fails: Thing: \"w\" is not a text";
    QTest::newRow("a wrong kind after a decimal") << QByteArray(R"({"v":1.5,"w":[]})")
                                                  << "fails: Thing: \"w\" is not a text";
    QTest::newRow("not an object") << QByteArray(R"([])") << "fails: Thing is not a JSON object";
    QTest::newRow("no JSON") << QByteArray(R"({"v":)") << "<none>";
    QTest::newRow("trailing garbage") << QByteArray(R"({"v":"a"} x)") << "<none>";
  }
  void readJsonTextFallsBackToTheDocument() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const auto read = [](const auto& in) -> QString { return in.textForm("v") + in.text("w"); };
    QString actual;
    try {
      const std::optional<QString> value = corvel::readJsonText(
          body, QStringLiteral("Thing"), read, [&](const json& document) { return read(JsonReader(document, "Thing")); });
      actual = value.value_or(QStringLiteral("<none>"));
    } catch (const JsonFormatError& error) {
      actual = QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
    QCOMPARE(actual, expected);
  }
};

CORVEL_TEST(JsonTextReaderTest);
#include "tst_json_text_reader.moc"
