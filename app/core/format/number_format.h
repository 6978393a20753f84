#pragma once
// Decimal numbers in the view's language.

#include <QString>

class QWidget;

namespace corvel {

// At least one integer digit and exactly one decimal, rounded to the nearest tenth (halves away
// from zero), no grouping; "," as the decimal separator in Vietnamese and "." in English:
// 4.5 → "4,5" / "4.5". Throws outside the app's localization scope, as l10nOf() does.
QString formatOneDecimal(const QWidget* view, double value);

}  // namespace corvel
