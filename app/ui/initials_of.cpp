/*
 * Splits a name at whitespace and takes whole graphemes from its last and first words, so that a
 * letter with combining marks stays in one piece.
 */
#include "app/ui/initials_of.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace corvel {
namespace {

QString firstGrapheme(const QString& word) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
  const qsizetype end = finder.toNextBoundary();
  return end > 0 ? word.left(end) : word.left(1);
}

}  // namespace

QString initialsOf(const QString& name) {
  // With Unicode properties, \s also matches a no-break space between words.
  static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) return firstGrapheme(words.first()).toUpper();
  return (firstGrapheme(words.last()) + firstGrapheme(words.first())).toUpper();
}

}  // namespace corvel
