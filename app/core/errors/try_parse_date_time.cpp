#include "app/core/errors/try_parse_date_time.h"

#include <QRegularExpression>
#include <QStringView>
#include <QTimeZone>
#include <algorithm>

namespace corvel {
namespace {

// What a text names, before it is checked as a date and a time.
struct DateTimeFields {
  enum Zone { local, utc, offset };
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  Zone zone = local;
  int offsetSeconds = 0;  // east of UTC
};

std::optional<QDateTime> dateTimeOf(const DateTimeFields& fields) {
  const QDate date(fields.year, fields.month, fields.day);
  if (!date.isValid()) return std::nullopt;
  const QTime time(fields.hour, fields.minute, fields.second, fields.millisecond);
  if (!time.isValid()) return std::nullopt;
  // One zone for every reading: making it anew looks it up each time.
  static const QTimeZone utc = QTimeZone::utc();
  switch (fields.zone) {
    case DateTimeFields::utc: return QDateTime(date, time, utc);
    case DateTimeFields::offset: return QDateTime(date, time, utc).addSecs(-fields.offsetSeconds);
    case DateTimeFields::local: break;
  }
  const QDateTime local(date, time);
  if (!local.isValid()) return std::nullopt;
  return local;
}

// The value of `count` ASCII digits at `at`; -1 when they are not all digits.
int digitsAt(QStringView text, qsizetype at, qsizetype count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (qsizetype i = at; i < at + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

bool hasAt(QStringView text, qsizetype at, char16_t c) { return at < text.size() && text[at].unicode() == c; }

// The forms the service sends, read without the pattern: "YYYY-MM-DDTHH:mm:ss", a fraction of 1
// to 9 digits after ".", then "Z" or an offset "+HH:mm" or "-HH:mm". None for any other form (the
// pattern reads those), and for this form with an offset beyond 23:59 (the pattern gives none for
// it too).
std::optional<DateTimeFields> plainFields(QStringView text) {
  DateTimeFields fields;
  fields.year = digitsAt(text, 0, 4);
  fields.month = digitsAt(text, 5, 2);
  fields.day = digitsAt(text, 8, 2);
  fields.hour = digitsAt(text, 11, 2);
  fields.minute = digitsAt(text, 14, 2);
  fields.second = digitsAt(text, 17, 2);
  if (fields.year < 0 || fields.month < 0 || fields.day < 0 || fields.hour < 0 || fields.minute < 0 ||
      fields.second < 0 || !hasAt(text, 4, u'-') || !hasAt(text, 7, u'-') || !hasAt(text, 10, u'T') ||
      !hasAt(text, 13, u':') || !hasAt(text, 16, u':')) {
    return std::nullopt;
  }
  qsizetype at = 19;
  if (hasAt(text, at, u'.')) {
    const qsizetype start = ++at;
    while (at < text.size() && at - start < 10 && digitsAt(text, at, 1) >= 0) ++at;
    const qsizetype digits = at - start;
    if (digits == 0 || digits > 9) return std::nullopt;
    // Kept to the millisecond: the first three digits, as many zeros after fewer.
    const int kept = digitsAt(text, start, std::min<qsizetype>(digits, 3));
    fields.millisecond = digits >= 3 ? kept : kept * (digits == 1 ? 100 : 10);
  }
  if (hasAt(text, at, u'Z') && at + 1 == text.size()) {
    fields.zone = DateTimeFields::utc;
    return fields;
  }
  if ((hasAt(text, at, u'+') || hasAt(text, at, u'-')) && at + 6 == text.size() && hasAt(text, at + 3, u':')) {
    const int hours = digitsAt(text, at + 1, 2);
    const int minutes = digitsAt(text, at + 4, 2);
    if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59) return std::nullopt;
    fields.zone = DateTimeFields::offset;
    fields.offsetSeconds = (hours * 3600 + minutes * 60) * (hasAt(text, at, u'-') ? -1 : 1);
    return fields;
  }
  return std::nullopt;
}

// Every form the header names, through the pattern; none when the text is of none of them.
std::optional<DateTimeFields> patternFields(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}))"
                     R"((?:[Tt ](\d{2})(?::(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
                     R"( ?(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;

  const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
  DateTimeFields fields;
  fields.year = number(1);
  fields.month = number(2);
  fields.day = number(3);
  if (match.hasCaptured(4)) fields.hour = number(4);
  if (match.hasCaptured(5)) fields.minute = number(5);
  if (match.hasCaptured(6)) fields.second = number(6);
  if (match.hasCaptured(7)) fields.millisecond = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
  if (match.hasCaptured(8)) fields.zone = DateTimeFields::utc;
  if (match.hasCaptured(9)) {
    const int hours = number(10);
    const int minutes = match.hasCaptured(11) ? number(11) : 0;
    if (hours > 23 || minutes > 59) return std::nullopt;
    fields.zone = DateTimeFields::offset;
    fields.offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
  }
  return fields;
}

}  // namespace

std::optional<QDateTime> tryParseDateTime(const QString& text) {
  if (text.size() > 64) return std::nullopt;
  std::optional<DateTimeFields> fields = plainFields(text);
  if (!fields) fields = patternFields(text);
  return fields ? dateTimeOf(*fields) : std::nullopt;
}

}  // namespace corvel
