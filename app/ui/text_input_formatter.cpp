#include "app/ui/text_input_formatter.h"

#include "app/core/format/money_format.h"
#include "app/ui/too_long_error.h"

namespace corvel {

TextEditingValue MoneyDigitsFormatter::formatEditUpdate(const TextEditingValue&,
                                                        const TextEditingValue& newValue) const {
  QString digits;
  digits.reserve(newValue.text.size());
  for (const QChar c : newValue.text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  }
  if (digits.isEmpty()) return TextEditingValue{};
  return TextEditingValue::collapsedAtEnd(groupThousands(digits));
}

TextEditingValue DigitsOnlyFormatter::formatEditUpdate(const TextEditingValue&,
                                                       const TextEditingValue& newValue) const {
  const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  // An index of the new text moved to the digits kept before it.
  const auto kept = [&](int index) {
    int digits = 0;
    for (int i = 0; i < index && i < newValue.text.size(); ++i) digits += isDigit(newValue.text[i]) ? 1 : 0;
    return digits;
  };
  QString digits;
  digits.reserve(newValue.text.size());
  for (const QChar c : newValue.text) {
    if (isDigit(c)) digits.append(c);
  }
  if (digits == newValue.text) return newValue;
  return TextEditingValue{digits, kept(newValue.selectionBase), kept(newValue.selectionExtent), -1, -1};
}

TextEditingValue MaxCharsFormatter::formatEditUpdate(const TextEditingValue&, const TextEditingValue& newValue) const {
  if (codePointCount(newValue.text) <= maximum_) return newValue;
  return TextEditingValue::collapsedAtEnd(firstCodePoints(newValue.text, maximum_));
}

}  // namespace corvel
