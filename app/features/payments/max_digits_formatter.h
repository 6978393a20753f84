#pragma once
// The limit of the payment screens' money fields.

#include "app/ui/text_input_formatter.h"

#include <QList>

namespace corvel {

// Money fields take at most this many digits, so that a typed amount always fits in 64 bits.
inline constexpr int maxMoneyDigits = 15;

// Keeps at most `maximum` ASCII digits: the digits beyond the first `maximum` are dropped, any
// other character stays for the formatters after it. Grouping marks are not counted.
class MaxDigitsFormatter final : public TextInputFormatter {
 public:
  explicit MaxDigitsFormatter(int maximum) : maximum_(maximum) {}
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;

 private:
  int maximum_;
};

// The formatters of a money field: the digit limit, then MoneyDigitsFormatter.
QList<TextInputFormatterPtr> moneyFieldFormatters();

}  // namespace corvel
