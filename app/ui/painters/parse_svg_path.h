#pragma once
// Reads SVG path data made of the absolute commands M, L, H, V, C and Z into a QPainterPath.
// A command letter may be left out for repeated groups; after M, further pairs draw lines.

#include <QPainterPath>
#include <QString>
#include <stdexcept>

namespace corvel {

// The path data cannot be read: what went wrong and the whole text that was read.
class SvgPathFormatError : public std::runtime_error {
 public:
  SvgPathFormatError(const QString& message, const QString& source)
      : std::runtime_error(message.toStdString()), message_(message), source_(source) {}
  QString message() const { return message_; }
  QString source() const { return source_; }

 private:
  QString message_;
  QString source_;
};

// Throws SvgPathFormatError on a command it does not understand (relative commands included)
// and on a missing number.
QPainterPath parseSvgPath(const QString& data);

}  // namespace corvel
