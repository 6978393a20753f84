#pragma once
// Length checks of form fields, counted in Unicode code points (an emoji of two UTF-16 units is
// one character), never in UTF-16 units as Qt's own limits count.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <optional>

namespace corvel {

class AppLocalizations;

qsizetype codePointCount(QStringView text);
// The first `maximum` code points of the text; a cut never splits a surrogate pair.
QString firstCodePoints(const QString& text, qsizetype maximum);

// "Quá dài: tối đa N ký tự (đang có M)." / "Too long: at most N characters (you have M)." when the
// trimmed text has more than `maximum` code points, else none.
std::optional<QString> tooLongError(const AppLocalizations& l10n, const QString& text, int maximum);

// The message of the first too-long (text, maximum) pair, in order, or none.
std::optional<QString> firstTooLongError(const AppLocalizations& l10n, const QList<QPair<QString, int>>& fields);

}  // namespace corvel
