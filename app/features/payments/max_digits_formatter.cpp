/*
 * Caps the ASCII digits of a money field before the money formatter sees the text.
 */
#include "app/features/payments/max_digits_formatter.h"

#include <memory>

namespace corvel {

TextEditingValue MaxDigitsFormatter::formatEditUpdate(const TextEditingValue&, const TextEditingValue& newValue) const {
  int digits = 0;
  QString kept;
  kept.reserve(newValue.text.size());
  for (const QChar c : newValue.text) {
    const bool digit = c >= u'0' && c <= u'9';
    // With a maximum of 3, "1.2345" becomes "1.23".
    if (digit && digits == maximum_) continue;
    if (digit) ++digits;
    kept.append(c);
  }
  // Equal length means nothing was dropped, so the caller's value passes unchanged.
  if (kept.size() == newValue.text.size()) return newValue;
  return TextEditingValue::collapsedAtEnd(kept);
}

QList<TextInputFormatterPtr> moneyFieldFormatters() {
  return {std::make_shared<MaxDigitsFormatter>(maxMoneyDigits), std::make_shared<MoneyDigitsFormatter>()};
}

}  // namespace corvel
