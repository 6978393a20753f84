#pragma once
// The layouts of the kit: a column (or a row) with the margins and the spacing given (both 0 unless
// given), instead of a hand-built QVBoxLayout whose defaults depend on the style.
//
//   auto* column = makeColumn(this, 12, QMargins(16, 24, 16, 24));
//   column->addWidget(title);
//   column->addWidget(body);

#include <QHBoxLayout>
#include <QMargins>
#include <QVBoxLayout>

class QWidget;

namespace corvel {

// Installed on `owner` when one is given; without one, for QBoxLayout::addLayout.
QVBoxLayout* makeColumn(QWidget* owner = nullptr, int spacing = 0, const QMargins& margins = {});
// The same margins on every side.
QVBoxLayout* makeColumn(QWidget* owner, int spacing, int margin);

// The horizontal layout of the kit, in the same way: a row with the margins and spacing given.
QHBoxLayout* makeRow(QWidget* owner = nullptr, int spacing = 0, const QMargins& margins = {});
QHBoxLayout* makeRow(QWidget* owner, int spacing, int margin);

}  // namespace corvel
