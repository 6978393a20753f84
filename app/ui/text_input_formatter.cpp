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

TextEditingValue MaxCharsFormatter::formatEditUpdate(const TextEditingValue&, const TextEditingValue& newValue) const {
  if (codePointCount(newValue.text) <= maximum_) return newValue;
  return TextEditingValue::collapsedAtEnd(firstCodePoints(newValue.text, maximum_));
}

}  // namespace corvel
