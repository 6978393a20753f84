/*
 * Counts, cuts and checks text by code points; the checks build on `codePointCount`, and a message
 * comes back when a limit is exceeded.
 */
#include "app/ui/too_long_error.h"

#include "app/core/l10n/app_localizations.h"

namespace corvel {

qsizetype codePointCount(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is stepped over as one, and an unpaired half still counts as one: a letter
    // and a paired emoji are 3 units but count 2.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

QString firstCodePoints(const QString& text, qsizetype maximum) {
  if (maximum <= 0) return QString();
  qsizetype count = 0;
  qsizetype i = 0;
  while (i < text.size() && count < maximum) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++i;
    ++count;
  }
  return text.left(i);
}

std::optional<QString> tooLongError(const AppLocalizations& l10n, const QString& text, int maximum) {
  // Spaces at the ends don't count towards the limit, so text at the maximum plus a trailing space
  // passes.
  const qsizetype count = codePointCount(text.trimmed());
  if (count <= maximum) return std::nullopt;
  if (l10n.isVietnamese()) {
    return QStringLiteral("Quá dài: tối đa %1 ký tự (đang có %2).").arg(maximum).arg(count);
  }
  return QStringLiteral("Too long: at most %1 characters (you have %2).").arg(maximum).arg(count);
}

std::optional<QString> firstTooLongError(const AppLocalizations& l10n, const QList<QPair<QString, int>>& fields) {
  for (const auto& [text, maximum] : fields) {
    if (auto error = tooLongError(l10n, text, maximum)) return error;
  }
  return std::nullopt;
}

}  // namespace corvel
