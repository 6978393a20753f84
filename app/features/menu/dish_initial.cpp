/*
 * Cuts the trimmed name at its first grapheme boundary and upper-cases that piece: " phở" gives
 * "P", and a blank name gives "?".
 */
#include "app/features/menu/dish_initial.h"

#include <QTextBoundaryFinder>

namespace corvel {

QString dishInitial(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
  const qsizetype end = graphemes.toNextBoundary();
  const qsizetype length = end > 0 ? end : trimmed.size();
  return trimmed.left(length).toUpper();
}

}  // namespace corvel
