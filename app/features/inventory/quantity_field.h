#pragma once
// A text field for a stock quantity: digits and "." only (anything else typed or pasted is
// dropped), the numeric keyboard, labelled.

#include <QString>

class QWidget;

namespace corvel {

class AppTextField;

AppTextField* makeQuantityField(const QString& label, QWidget* parent);

}  // namespace corvel
