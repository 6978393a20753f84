/*
 * Checks two functions that return the items of a JSON list as views of their bytes: jsonListItems
 * for a list at the top, jsonListItemsAt for one under a key of the outer object. A text gives
 * either all its items or no result, and then the caller has to decode it in full. nlohmann::json
 * is the reference for what each item must contain. The functions may therefore refuse valid JSON,
 * but may not accept a broken text or cut it in other places than the decoder.
 */
#include "app/core/json/json_list_items.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// nested(3) is [[[]]]. The outermost pair is the list itself, so from two levels up it has exactly
// one item.
QByteArray nested(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }

}  // namespace

// The items found in a list's text are the very items the decoder reads from it, and a text the
// decoder does not read as such a list is never taken.
class JsonListItemsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // -1: not taken (the caller reads the body the full way).
  void itemsAreTheDecodersItems_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("items");
    QTest::newRow("objects") << QByteArray(R"([{"id":"a"},{"id":"b","n":2}])") << 2;
    QTest::newRow("white space around and between") << QByteArray(" \n\t[ 1 ,\r\n\"x\" , null ]\r\n ") << 3;
    QTest::newRow("empty") << QByteArray("[]") << 0;
    QTest::newRow("quotes, braces and brackets inside strings")
        << QByteArray("[{\"n\":\"a \\\"}], {\\\\\"},{\"n\":\"[\\u005d{\"},\"}{\"]") << 3;
    QTest::newRow("every escape") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0000\\u00e9\"]") << 1;
    QTest::newRow("a surrogate pair") << QByteArray(R"(["\ud83d\ude00"])") << 1;
    QTest::newRow("UTF-8 of two, three and four bytes") << QByteArray("[\"Ph\xe1\xbb\x9f \xc3\xa9 \xf0\x9f\x98\x80\"]") << 1;
    QTest::newRow("objects and lists nested in an item")
        << QByteArray(R"([{"a":{"b":[{"c":null,"d":[true,false]}],"e":{}}},[[]]])") << 2;
    // The repeated key lies inside one item. The decoder keeps the last value both there and in
    // the whole text, so the two dumps agree.
    QTest::newRow("a key twice") << QByteArray(R"([{"id":"a","id":"b"}])") << 1;
    // The last two numbers lie just outside the qint64 range; they are still plain digits, and the
    // decoder reads them as an unsigned number and a double.
    QTest::newRow("numbers") << QByteArray("[0,-0,12.5,-3.25,9223372036854775808,-9223372036854775809]") << 6;
    // The bound counts the outer list as well: 128 pairs pass, while 129 are refused although they
    // are valid JSON.
    QTest::newRow("nested to the bound") << nested(128) << 1;
    QTest::newRow("nested past the bound") << nested(129) << -1;
    QTest::newRow("a lone low surrogate") << QByteArray(R"(["\udc00"])") << -1;
    QTest::newRow("a high surrogate alone") << QByteArray(R"(["\ud800x"])") << -1;
    QTest::newRow("a high surrogate before another") << QByteArray(R"(["\ud800\ud800"])") << -1;
    QTest::newRow("a short unicode escape") << QByteArray(R"(["\u12"])") << -1;
    QTest::newRow("an unknown escape") << QByteArray(R"(["\x"])") << -1;
    // c0 af spells a slash in two bytes, but UTF-8 allows only the shortest form.
    QTest::newRow("an overlong UTF-8 form") << QByteArray("[\"\xc0\xaf\"]") << -1;
    // ed a0 80 would be U+D800, a surrogate, which UTF-8 may not encode.
    QTest::newRow("a UTF-8 surrogate") << QByteArray("[\"\xed\xa0\x80\"]") << -1;
    // e1 announces three bytes, but the closing quote stands in place of the third and must not be
    // swallowed as part of the character.
    QTest::newRow("a cut UTF-8 sequence") << QByteArray("[\"\xe1\xbb\"]") << -1;
    QTest::newRow("a control character in a string") << QByteArray("[\"a\x01\"]") << -1;
    QTest::newRow("a byte above ASCII outside strings") << QByteArray("[\xc3\xa9]") << -1;
    QTest::newRow("trailing garbage") << QByteArray("[1] x") << -1;
    QTest::newRow("two values") << QByteArray("[1][2]") << -1;
    QTest::newRow("a trailing comma") << QByteArray("[1,]") << -1;
    QTest::newRow("a missing comma") << QByteArray(R"([{"a":1} {"a":2}])") << -1;
    QTest::newRow("unclosed") << QByteArray(R"([{"a":1})") << -1;
    QTest::newRow("a string unclosed") << QByteArray("[\"a]") << -1;
    QTest::newRow("a key not a string") << QByteArray("[{a:1}]") << -1;
    QTest::newRow("a leading zero") << QByteArray("[01]") << -1;
    QTest::newRow("a point without digits") << QByteArray("[1.]") << -1;
    QTest::newRow("a plus sign") << QByteArray("[+1]") << -1;
    QTest::newRow("a minus alone") << QByteArray("[-]") << -1;
    QTest::newRow("a cut literal") << QByteArray("[tru]") << -1;
    // C's isspace accepts a form feed, JSON does not, so a general white-space test would let this
    // through.
    QTest::newRow("form feed around") << QByteArray("\f[1]") << -1;
    QTest::newRow("an exponent, left to the decoder") << QByteArray("[1e3]") << -1;
    // This is 1e300, within the range of a double, so the decoder can read it; refusing it here
    // only costs the full decoding.
    QTest::newRow("301 digits, left to the decoder") << QByteArray("[1" + QByteArray(300, '0') + "]") << -1;
    QTest::newRow("a byte-order mark, left to the decoder") << QByteArray("\xef\xbb\xbf[1]") << -1;
    QTest::newRow("an object") << QByteArray(R"({"orders":[]})") << -1;
    QTest::newRow("a text") << QByteArray(R"("[1]")") << -1;
    // An empty text is not an empty list: it gives no result, where [] gives zero items.
    QTest::newRow("nothing") << QByteArray() << -1;
  }
  void itemsAreTheDecodersItems() {
    QFETCH(QByteArray, text);
    QFETCH(int, items);
    const std::optional<QList<QByteArrayView>> found = corvel::jsonListItems(text);
    // Only the refusal is checked, not whether the decoder refuses too, since some of these rows
    // are valid JSON.
    if (items < 0) {
      QVERIFY(!found);
      return;
    }
    QVERIFY(found);
    QCOMPARE(found->size(), items);
    // Throws on invalid JSON, so a row with a count of zero or more has to be a text the decoder
    // accepts.
    const json whole = json::parse(text.begin(), text.end());
    for (qsizetype i = 0; i < found->size(); ++i) {
      QCOMPARE(QString::fromStdString(json::parse(found->at(i).begin(), found->at(i).end()).dump()),
               QString::fromStdString(whole.at(static_cast<std::size_t>(i)).dump()));
    }
  }

  // The list under a key of the outer object: the last one of that key, as the decoder keeps it.
  void theListUnderAKey_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("items");  // the items' JSON, "-" when not taken
    QTest::newRow("the key") << QByteArray(R"({"a":{"orders":[9]},"orders":[1,{"b":[2]}]})") << R"([1,{"b":[2]}])";
    // The string "orders" is here also a value, which must not be taken for the key. The later
    // list replaces the earlier one, giving [3].
    QTest::newRow("the last of the key") << QByteArray(R"({"orders":[1,2],"x":"orders","orders":[3]})") << "[3]";
    // The last entry counts even when it is null, so the earlier [1] is dropped.
    QTest::newRow("a list then null") << QByteArray(R"({"orders":[1],"orders":null})") << "[]";
    QTest::newRow("null") << QByteArray(R"({"orders":null})") << "[]";
    // A missing key or a null gives an empty list, which is a result; another kind under the key,
    // such as 5, gives none.
    QTest::newRow("missing, only deeper") << QByteArray(R"({"a":{"orders":[1]}})") << "[]";
    QTest::newRow("empty object") << QByteArray(" {} ") << "[]";
    QTest::newRow("a number under the key") << QByteArray(R"({"orders":5})") << "-";
    QTest::newRow("an escape in a key") << QByteArray(R"({"ord\u0065rs":[1]})") << "-";
    QTest::newRow("trailing garbage") << QByteArray(R"({"orders":[1]}])") << "-";
    QTest::newRow("a list") << QByteArray("[1]") << "-";
    // The whole object has to be valid, not only the list under the key.
    QTest::newRow("a bad value under another key") << QByteArray(R"({"x":[1,],"orders":[1]})") << "-";
  }
  void theListUnderAKey() {
    QFETCH(QByteArray, text);
    QFETCH(QString, items);
    const std::optional<QList<QByteArrayView>> found = corvel::jsonListItemsAt(text, "orders");
    if (items == QLatin1String("-")) {
      QVERIFY(!found);
      return;
    }
    QVERIFY(found);
    json list = json::array();
    // Rebuilds one array from the separate items. Its dump has no spaces, so the expected texts
    // are written without them.
    for (const QByteArrayView item : *found) list.push_back(json::parse(item.begin(), item.end()));
    QCOMPARE(QString::fromStdString(list.dump()), items);
  }
};

CORVEL_TEST(JsonListItemsTest);
#include "tst_json_list_items.moc"
