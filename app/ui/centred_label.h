#pragma once
// A plain-text label that wraps and centres its lines, in a given font and colour.

#include <QFont>
#include <QRgb>
#include <QString>

class QLabel;
class QWidget;

namespace corvel {

QLabel* centredLabel(const QString& text, const QFont& font, QRgb color, QWidget* parent = nullptr);

}  // namespace corvel
