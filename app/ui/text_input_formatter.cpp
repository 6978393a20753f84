/*
 * Each formatter works from the new value alone and ignores the old one. The digit and decimal
 * formatters share one filter that moves the caret with the kept characters, while the money and
 * length formatters put it at the end when they build a new text.
 */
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
  // Old separators are gone by now, so grouping restarts from bare digits: typing 0 after "1.500"
  // gives "15000", then "15.000".
  if (digits.isEmpty()) return TextEditingValue{};
  return TextEditingValue::collapsedAtEnd(groupThousands(digits));
}

namespace {

// The characters of the new text that `keeps` holds, with the caret and selection moved to the
// characters kept before them.
template <typename Keep>
TextEditingValue formatterKeepOnly(const TextEditingValue& newValue, Keep keeps) {
  // The new index is the number of kept characters before the old one: in "1.234" with digits
  // only, a caret at 3 has "1.2" before it and moves to 2.
  const auto kept = [&](int index) {
    int count = 0;
    for (int i = 0; i < index && i < newValue.text.size(); ++i) count += keeps(newValue.text[i]) ? 1 : 0;
    return count;
  };
  QString text;
  text.reserve(newValue.text.size());
  for (const QChar c : newValue.text) {
    if (keeps(c)) text.append(c);
  }
  // An unchanged text keeps its composing range, which the rebuilt value below clears.
  if (text == newValue.text) return newValue;
  return TextEditingValue{text, kept(newValue.selectionBase), kept(newValue.selectionExtent), -1, -1};
}

bool formatterIsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

TextEditingValue DigitsOnlyFormatter::formatEditUpdate(const TextEditingValue&,
                                                       const TextEditingValue& newValue) const {
  return formatterKeepOnly(newValue, formatterIsDigit);
}

TextEditingValue DecimalDigitsFormatter::formatEditUpdate(const TextEditingValue&,
                                                          const TextEditingValue& newValue) const {
  return formatterKeepOnly(newValue, [](QChar c) { return formatterIsDigit(c) || c == QLatin1Char('.'); });
}

TextEditingValue MaxCharsFormatter::formatEditUpdate(const TextEditingValue&, const TextEditingValue& newValue) const {
  if (codePointCount(newValue.text) <= maximum_) return newValue;
  return TextEditingValue::collapsedAtEnd(firstCodePoints(newValue.text, maximum_));
}

}  // namespace corvel
