/*
 * Turns a store name into one or two letters. storeInitials splits the name at white space, moves
 * an index past generic leading words with prefixAt, drops the words isMeaningfulWord rejects and
 * joins the first graphemes of the first two left.
 */
#include "app/features/account/store_initials.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <array>
#include <vector>

namespace corvel {
namespace {

// The generic prefixes, in the order they are tried; each is one or two lower-case words.
const std::array<QStringList, 12>& genericPrefixes() {
  // Lower-casing keeps accents, so the accented and the plain spelling need separate entries; a
  // mixed "Cà phe" matches neither.
  static const std::array<QStringList, 12> prefixes{{
      {QStringLiteral("cà"), QStringLiteral("phê")},
      {QStringLiteral("ca"), QStringLiteral("phe")},
      {QStringLiteral("nhà"), QStringLiteral("hàng")},
      {QStringLiteral("nha"), QStringLiteral("hang")},
      {QStringLiteral("trà"), QStringLiteral("sữa")},
      {QStringLiteral("tra"), QStringLiteral("sua")},
      {QStringLiteral("quán")},
      {QStringLiteral("tiệm")},
      {QStringLiteral("bếp")},
      {QStringLiteral("cafe")},
      {QStringLiteral("café")},
      {QStringLiteral("coffee")},
  }};
  return prefixes;
}

// The length of the first prefix that matches the words at `at`; 0 when none does.
qsizetype prefixAt(const QStringList& words, qsizetype at) {
  for (const QStringList& prefix : genericPrefixes()) {
    // Skips a prefix longer than the words left, which also keeps words[at + i] in range.
    if (at + prefix.size() > words.size()) continue;
    bool matches = true;
    for (qsizetype i = 0; i < prefix.size() && matches; ++i) matches = words[at + i].toLower() == prefix[i];
    if (matches) return prefix.size();
  }
  return 0;
}

QString firstGrapheme(const QString& word) {
  // Cutting at a grapheme boundary keeps a surrogate pair or a letter with combining marks whole.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
  const qsizetype end = finder.toNextBoundary();
  return end > 0 ? word.left(end) : word;
}

}  // namespace

bool isMeaningfulWord(const QString& word) {
  for (const QChar unit : word) {
    if (unit >= QLatin1Char('0') && unit <= QLatin1Char('9')) return true;
    if (unit.toLower() != unit.toUpper()) return true;
  }
  return false;
}

QString storeInitials(const QString& name) {
  static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  const QStringList words = name.trimmed().split(whiteSpace, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  qsizetype at = 0;
  // Prefixes can follow each other: "Quán Cà Phê Mai Lan" moves the index from 0 to 1 to 3 and
  // gives "ML".
  while (const qsizetype length = prefixAt(words, at)) {
    bool meaningfulAfter = false;
    for (qsizetype i = at + length; i < words.size() && !meaningfulAfter; ++i) {
      meaningfulAfter = isMeaningfulWord(words[i]);
    }
    // The last prefix stays when nothing meaningful follows: "Quán Cà Phê" stops at index 1 and
    // gives "CP".
    if (!meaningfulAfter) break;
    at += length;
  }
  const QStringList remaining = words.mid(at);
  QStringList kept;
  for (const QString& word : remaining) {
    if (isMeaningfulWord(word)) kept.append(word);
  }
  // A name such as "★ ★" has no meaningful word, so its words are used as they are. The loop above
  // leaves at least one word, so first() is valid.
  if (kept.isEmpty()) kept = remaining;
  QString initials = firstGrapheme(kept.first());
  if (kept.size() >= 2) initials += firstGrapheme(kept[1]);
  return initials.toUpper();
}

}  // namespace corvel
