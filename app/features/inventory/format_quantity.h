#pragma once
// How stock quantities are written: a whole value as a whole number (12 and 12.0 both give "12"),
// any other in its shortest plain decimal form ("2.5", "0.00001"), never with an exponent, with
// no grouping and in no locale.

#include <QString>

namespace corvel {

QString formatQuantity(double value);

// The difference a - b as formatQuantity writes it, rounded to the most decimals that either
// number has when written so (0.1 - 0.3 gives -0.2, not -0.19999999999999998).
double quantityDifference(double a, double b);

}  // namespace corvel
