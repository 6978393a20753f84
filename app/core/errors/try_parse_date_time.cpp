#include "app/core/errors/try_parse_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace corvel {

std::optional<QDateTime> tryParseDateTime(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}))"
                     R"((?:[Tt ](\d{2})(?::(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
                     R"( ?(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
  if (text.size() > 64) return std::nullopt;
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;

  const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
  const QDate date(number(1), number(2), number(3));
  if (!date.isValid()) return std::nullopt;

  int millisecond = 0;
  if (match.hasCaptured(7)) millisecond = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
  const QTime time(match.hasCaptured(4) ? number(4) : 0, match.hasCaptured(5) ? number(5) : 0,
                   match.hasCaptured(6) ? number(6) : 0, millisecond);
  if (!time.isValid()) return std::nullopt;

  if (match.hasCaptured(8)) return QDateTime(date, time, QTimeZone::utc());
  if (match.hasCaptured(9)) {
    const int hours = number(10);
    const int minutes = match.hasCaptured(11) ? number(11) : 0;
    if (hours > 23 || minutes > 59) return std::nullopt;
    const int offset = (hours * 3600 + minutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    return QDateTime(date, time, QTimeZone::utc()).addSecs(-offset);
  }
  const QDateTime local(date, time);
  if (!local.isValid()) return std::nullopt;
  return local;
}

}  // namespace corvel
