/*
 * Splits path text into letters and numbers with a regular expression, then runs through the
 * tokens once, adding each command to a QPainterPath. The current command and point are kept
 * between steps, which is what lets repeated groups and the one-coordinate commands H and V work.
 */
#include "app/ui/painters/parse_svg_path.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvel {

namespace {

// A minus sign or a second decimal point starts a new number: "10-5" gives 10 and -5, "1.5.5"
// gives 1.5 and .5. Characters that match nothing, such as commas and spaces, are skipped.
const QRegularExpression& tokenPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"([A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
  return pattern;
}

const QRegularExpression& letterPattern() {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]$"));
  return pattern;
}

// Holds the text by reference, so the string must outlive the reader.
class Reader {
 public:
  explicit Reader(const QString& data) : data_(data) {
    QRegularExpressionMatchIterator matches = tokenPattern().globalMatch(data);
    while (matches.hasNext()) tokens_.append(matches.next().captured());
  }

  QPainterPath read() {
    QPainterPath path;
    while (position_ < tokens_.size()) {
      // Without a letter the last command stays: "L1 2 3 4" draws two lines.
      if (isLetter(tokens_[position_])) command_ = tokens_[position_++];
      if (command_ == u"M") {
        x_ = number();
        y_ = number();
        path.moveTo(x_, y_);
        command_ = QStringLiteral("L");
      } else if (command_ == u"L") {
        x_ = number();
        y_ = number();
        path.lineTo(x_, y_);
      } else if (command_ == u"H") {
        x_ = number();
        path.lineTo(x_, y_);
      } else if (command_ == u"V") {
        y_ = number();
        path.lineTo(x_, y_);
      } else if (command_ == u"C") {
        const qreal x1 = number();
        const qreal y1 = number();
        const qreal x2 = number();
        const qreal y2 = number();
        x_ = number();
        y_ = number();
        path.cubicTo(x1, y1, x2, y2, x_, y_);
      } else if (command_ == u"Z") {
        path.closeSubpath();
        // A number straight after Z has no command to repeat and ends in the error below.
        command_.clear();
      } else {
        throw SvgPathFormatError(QStringLiteral("lệnh path không hỗ trợ: ") + command_, data_);
      }
    }
    return path;
  }

 private:
  static bool isLetter(const QString& token) { return letterPattern().match(token).hasMatch(); }

  qreal number() {
    if (position_ >= tokens_.size() || isLetter(tokens_[position_])) {
      throw SvgPathFormatError(QStringLiteral("path thiếu số sau lệnh ") + command_, data_);
    }
    return tokens_[position_++].toDouble();
  }

  const QString& data_;
  QStringList tokens_;
  qsizetype position_ = 0;
  QString command_;  // empty: none
  qreal x_ = 0;
  qreal y_ = 0;
};

}  // namespace

QPainterPath parseSvgPath(const QString& data) { return Reader(data).read(); }

}  // namespace corvel
