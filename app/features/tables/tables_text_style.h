#pragma once
// The text helpers the tables room's views share: a font of the view's family at a pixel size,
// and a plain-text label in one colour.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace corvel {

QFont tablesFont(const QWidget* view, int pixelSize, bool bold);
// A plain-text label keyed `key` (none when empty) with the text, font and colour.
QLabel* tablesLabel(const QString& key, const QString& text, const QFont& font, const QColor& colour, QWidget* parent);

}  // namespace corvel
