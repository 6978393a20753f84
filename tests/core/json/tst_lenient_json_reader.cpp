/*
 * Checks a reader that gives none or an empty form, instead of failing, when a JSON value is
 * missing, null or of another kind. A table row holds a reader kind, a JSON body and the expected
 * text; the test parses the body, a chain of comparisons picks the reader by its kind, and small
 * overloads turn each result type into a text so that one comparison serves them. Two more tests
 * cover reads on a whole list, the body helpers and the cut of long texts.
 */
#include "app/core/json/json_text_limit.h"
#include "app/core/json/lenient_json_reader.h"
#include "tests/support/test_main.h"

#include <QTest>

using corvel::LenientJsonReader;
using nlohmann::json;

namespace {

struct LenientItem {
  QString name;
};

// An object with a non-empty "name" is an item; any other object is none.
std::optional<LenientItem> tryReadLenientItem(const json& value) {
  const std::optional<QString> name = LenientJsonReader(value).nonEmptyText("name");
  return name ? std::optional<LenientItem>(LenientItem{*name}) : std::nullopt;
}
// Gives an item for whatever it is handed: a missing name, or one that is not a text, becomes "?".
// A kept object without a name can so be told from an entry that was skipped.
LenientItem readLenientItem(const json& value) { return LenientItem{LenientJsonReader(value).text("name").value_or(QStringLiteral("?"))}; }

QString lenientShown(const std::optional<QString>& text) { return text.value_or(QStringLiteral("<none>")); }
QString lenientShown(const std::optional<qint64>& number) {
  return number ? QString::number(*number) : QStringLiteral("<none>");
}
// QString::number writes at most six significant digits here, so 3.0 shows as "3"; an expected
// value with more digits would have to be written rounded.
QString lenientShown(const std::optional<double>& number) {
  return number ? QString::number(*number) : QStringLiteral("<none>");
}
// Converted to UTC first, so the expected text depends neither on the offset in the body nor on
// the zone of the machine.
QString lenientShown(const std::optional<QDateTime>& time) {
  return time ? time->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("<none>");
}
// An empty list gives an empty text, which is what the rows for a wrongly typed "v" expect.
QString lenientNamesOf(const QList<LenientItem>& items) {
  QStringList names;
  for (const LenientItem& item : items) names.push_back(item.name);
  return names.join(QLatin1Char(','));
}

// What the reader of `kind` gives for the key "v" of `in`, written as a text.
QString lenientReadAs(const QString& kind, const LenientJsonReader& in) {
  if (kind == QLatin1String("text")) return lenientShown(in.text("v"));
  if (kind == QLatin1String("nonEmptyText")) return lenientShown(in.nonEmptyText("v"));
  if (kind == QLatin1String("integer")) return lenientShown(in.integer("v"));
  if (kind == QLatin1String("real")) return lenientShown(in.at("v").real());
  if (kind == QLatin1String("isTrue")) return in.isTrue("v") ? QStringLiteral("true") : QStringLiteral("false");
  if (kind == QLatin1String("dateTime")) return lenientShown(in.dateTime("v"));
  if (kind == QLatin1String("textForm")) return in.at("v").textForm();
  if (kind == QLatin1String("has")) return in.has("v") ? QStringLiteral("true") : QStringLiteral("false");
  if (kind == QLatin1String("texts")) return in.texts("v").join(QLatin1Char(','));
  if (kind == QLatin1String("objects")) return lenientNamesOf(in.objects("v", readLenientItem));
  if (kind == QLatin1String("tryObjects")) return lenientNamesOf(in.objects("v", tryReadLenientItem));
  // at("v") is a reader again, so a missing or wrongly typed step in the middle must end as none
  // and not as a failure.
  if (kind == QLatin1String("nested")) return lenientShown(in.at("v").text("w"));
  // qFatal ends the whole run, so a misspelt kind in a row cannot pass for a reader result; as it
  // does not return, no value is needed after it.
  qFatal("unknown reader kind");
}

}  // namespace

class LenientJsonReaderTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row reads the key "v"; nothing ever fails: a missing key, null and another kind read as
  // none or the empty form.
  void reads_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "text" << R"({"v": "Phở"})" << "Phở";
    QTest::newRow("text missing") << "text" << R"({})" << "<none>";
    QTest::newRow("text null") << "text" << R"({"v": null})" << "<none>";
    QTest::newRow("text a number") << "text" << R"({"v": 5})" << "<none>";
    // A keyed read of a body that is no object finds nothing, even where the list or text itself
    // holds "v".
    QTest::newRow("text of a list body") << "text" << R"(["v"])" << "<none>";
    QTest::newRow("text of a text body") << "text" << R"("v")" << "<none>";
    QTest::newRow("empty text") << "text" << R"({"v": ""})" << "";
    QTest::newRow("non-empty text empty") << "nonEmptyText" << R"({"v": ""})" << "<none>";
    QTest::newRow("non-empty text") << "nonEmptyText" << R"({"v": "B2"})" << "B2";

    QTest::newRow("integer") << "integer" << R"({"v": 12000})" << "12000";
    // The parser keeps a number written with a fraction as floating point, so 12000.0 is refused
    // although it is whole. The other way round is allowed: real reads 3.
    QTest::newRow("integer 12000.0") << "integer" << R"({"v": 12000.0})" << "<none>";
    QTest::newRow("integer a text") << "integer" << R"({"v": "12"})" << "<none>";
    QTest::newRow("integer 2^63 - 1") << "integer" << R"({"v": 9223372036854775807})" << "9223372036854775807";
    // One above the largest qint64. The parser holds it as an unsigned number, and a plain
    // conversion would wrap it to -2^63, so none is required; -2^63 itself still fits.
    QTest::newRow("integer 2^63") << "integer" << R"({"v": 9223372036854775808})" << "<none>";
    QTest::newRow("integer -2^63") << "integer" << R"({"v": -9223372036854775808})" << "-9223372036854775808";
    QTest::newRow("real 2.5") << "real" << R"({"v": 2.5})" << "2.5";
    QTest::newRow("real 3") << "real" << R"({"v": 3})" << "3";
    QTest::newRow("real a text") << "real" << R"({"v": "3"})" << "<none>";

    QTest::newRow("true") << "isTrue" << R"({"v": true})" << "true";
    QTest::newRow("false") << "isTrue" << R"({"v": false})" << "false";
    QTest::newRow("true as a text") << "isTrue" << R"({"v": "true"})" << "false";
    QTest::newRow("true as 1") << "isTrue" << R"({"v": 1})" << "false";

    QTest::newRow("date-time") << "dateTime" << R"({"v": "2026-03-01T08:30:00.250+07:00"})"
                               << "2026-03-01T01:30:00.250Z";
    QTest::newRow("date-time unreadable") << "dateTime" << R"({"v": "yesterday"})" << "<none>";
    QTest::newRow("date-time a number") << "dateTime" << R"({"v": 1767225600})" << "<none>";

    QTest::newRow("text form of a text") << "textForm" << R"({"v": "a b"})" << "a b";
    QTest::newRow("text form of a number") << "textForm" << R"({"v": 12})" << "12";
    QTest::newRow("text form of true") << "textForm" << R"({"v": true})" << "true";
    // A text comes out without quotes, other values as compact JSON: the blank after the colon is
    // gone.
    QTest::newRow("text form of an object") << "textForm" << R"({"v": {"a": 1}})" << R"({"a":1})";
    QTest::newRow("text form of null") << "textForm" << R"({"v": null})" << "";

    // Presence is what counts, not truth: 0 is there, while null counts as missing.
    QTest::newRow("has") << "has" << R"({"v": 0})" << "true";
    QTest::newRow("has null") << "has" << R"({"v": null})" << "false";
    QTest::newRow("has of a list body") << "has" << R"([1])" << "false";

    // Order is kept and the inner list is not flattened, so "c" does not appear.
    QTest::newRow("texts skip others") << "texts" << R"({"v": ["a", 1, null, "b", ["c"]]})" << "a,b";
    QTest::newRow("texts of a text") << "texts" << R"({"v": "a"})" << "";
    // The empty object stays as "?". Had 1, "b" or null reached readLenientItem, they would show
    // as "?" too.
    QTest::newRow("objects skip others") << "objects" << R"({"v": [{"name": "a"}, 1, "b", null, {}]})" << "a,?";
    QTest::newRow("objects of an object") << "objects" << R"({"v": {"name": "a"}})" << "";
    // Every entry is an object here, so the item reader decides: the empty name and the 3 give
    // none and drop out.
    QTest::newRow("objects read as none left out")
        << "tryObjects" << R"({"v": [{"name": ""}, {"name": "b"}, {"name": 3}, {"name": "d"}]})" << "b,d";
    QTest::newRow("nested") << "nested" << R"({"v": {"w": "x"}})" << "x";
    QTest::newRow("nested in a text") << "nested" << R"({"v": "w"})" << "<none>";
    QTest::newRow("nested missing") << "nested" << R"({})" << "<none>";
  }
  void reads() {
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    // This parse throws on bad syntax, so a mistyped body fails its row instead of reading as
    // none.
    const json value = json::parse(body.toStdString());
    QCOMPARE(lenientReadAs(kind, LenientJsonReader(value)), expected);
  }

  // The lists of a whole value, and the body helpers.
  void listsAndBodies() {
    const json list = json::parse(R"(["a", {"name": "b"}, 2, {"name": "c"}])");
    QCOMPARE(LenientJsonReader(list).texts(), QStringList{QStringLiteral("a")});
    QCOMPARE(lenientNamesOf(LenientJsonReader(list).objects(tryReadLenientItem)), QStringLiteral("b,c"));
    QVERIFY(LenientJsonReader(list).isList());
    QVERIFY(!LenientJsonReader(list).isObject());

    const auto name = [](const json& body) { return LenientJsonReader(body).text("name"); };
    QCOMPARE(corvel::readObjectOr(json::parse(R"({"name": "a"})"), name), std::optional(QStringLiteral("a")));
    QCOMPARE(corvel::readObjectOr(list, name), std::nullopt);
    // An empty name rather than "?" shows that readLenientItem was not run on the null body: the
    // result is a default-made item.
    QCOMPARE(corvel::readObjectOr(json(), readLenientItem).name, QString());

    QCOMPARE(corvel::parseJsonOrNull(QStringLiteral("{\"a\": 1}")), json::parse(R"({"a": 1})"));
    QVERIFY(corvel::parseJsonOrNull(QStringLiteral("not json")).is_null());
    // Valid syntax, but 1e400 is beyond a double and the parser reports it as an error of its own
    // kind, which must end as null too.
    QVERIFY(corvel::parseJsonOrNull(QStringLiteral("[1e400]")).is_null());
    QVERIFY(corvel::parseJsonOrNull(QString()).is_null());
  }

  // Texts are cut as the strict readers cut them.
  void longTextsAreCut() {
    // Both lengths must stay above the limit or nothing would be cut. The letters are ASCII, one
    // byte and one QString unit each, so size() can be compared with a limit in bytes.
    const json value{{"v", std::string(5 * 1024 * 1024, 'a')}, {"list", json::array({std::string(100000, 'b')})}};
    QCOMPARE(LenientJsonReader(value).text("v")->size(), corvel::maxJsonTextBytes);
    QCOMPARE(LenientJsonReader(value).texts("list").first().size(), corvel::maxJsonTextBytes);
  }
};

CORVEL_TEST(LenientJsonReaderTest);
#include "tst_lenient_json_reader.moc"
