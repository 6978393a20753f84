/*
 * Builds box layouts with explicit margins and spacing; the overloads with a single margin expand
 * it to four equal ones and call the QMargins versions.
 */
#include "app/ui/column.h"

#include <QWidget>

namespace corvel {

QVBoxLayout* makeColumn(QWidget* owner, int spacing, const QMargins& margins) {
  // A given owner must not have a layout yet, since Qt does not replace an existing one.
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(margins);
  column->setSpacing(spacing);
  return column;
}

QVBoxLayout* makeColumn(QWidget* owner, int spacing, int margin) {
  return makeColumn(owner, spacing, QMargins(margin, margin, margin, margin));
}

QHBoxLayout* makeRow(QWidget* owner, int spacing, const QMargins& margins) {
  auto* row = new QHBoxLayout(owner);
  row->setContentsMargins(margins);
  row->setSpacing(spacing);
  return row;
}

QHBoxLayout* makeRow(QWidget* owner, int spacing, int margin) {
  return makeRow(owner, spacing, QMargins(margin, margin, margin, margin));
}

}  // namespace corvel
