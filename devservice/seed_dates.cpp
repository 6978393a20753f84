/*
 * Turns the date marks in a JSON document into real dates and times, all counted from the one
 * moment passed in. resolveSeedDates() walks down through lists and objects and hands each string
 * value to resolvedText(); object keys, numbers and other values stay as they are.
 */
#include "devservice/seed_dates.h"

#include <QRegularExpression>
#include <QString>

namespace corvel::devservice {
namespace {

QString resolvedText(QString text, const QDateTime& now) {
  if (!text.contains(QLatin1Char('{'))) return text;
  const QDate today = now.date();
  text.replace(QStringLiteral("{today}"), today.toString(Qt::ISODate));
  text.replace(QStringLiteral("{yesterday}"), today.addDays(-1).toString(Qt::ISODate));
  text.replace(QStringLiteral("{tomorrow}"), today.addDays(1).toString(Qt::ISODate));
  static const QRegularExpression daysAway(QStringLiteral("\\{today([+-])(\\d+)d\\}"));
  // Searches from the start again after each replacement, since the text's length has changed.
  // "{today-3d}" captures "-" and "3", so days is 3 * -1 = -3.
  for (QRegularExpressionMatch day = daysAway.match(text); day.hasMatch(); day = daysAway.match(text)) {
    const qint64 days = day.captured(2).toLongLong() * (day.captured(1) == QLatin1String("-") ? -1 : 1);
    text.replace(day.capturedStart(), day.capturedLength(), today.addDays(days).toString(Qt::ISODate));
  }
  static const QRegularExpression minutesAgo(QStringLiteral("\\{now-(\\d+)m\\}"));
  QRegularExpressionMatch match = minutesAgo.match(text);
  while (match.hasMatch()) {
    // "{now-90m}" goes back 5400 seconds; toUTC() is what makes the ISO text end in "Z".
    const QDateTime then = now.addSecs(-60 * match.captured(1).toLongLong()).toUTC();
    text.replace(match.capturedStart(), match.capturedLength(), then.toString(Qt::ISODate));
    match = minutesAgo.match(text);
  }
  return text;
}

}  // namespace

void resolveSeedDates(nlohmann::json& document, const QDateTime& now) {
  if (document.is_string()) {
    document = resolvedText(QString::fromStdString(document.get<std::string>()), now).toStdString();
  } else if (document.is_structured()) {
    for (nlohmann::json& value : document) resolveSeedDates(value, now);
  }
}

}  // namespace corvel::devservice
