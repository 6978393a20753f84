#pragma once
// Input formatters: given the value before and after an edit, they give the value to keep.

#include <QString>
#include <memory>

namespace corvel {

// A text with its caret and selection (UTF-16 indexes) and the range being composed by an input
// method (-1, -1 for none).
struct TextEditingValue {
  QString text;
  int selectionBase = 0;
  int selectionExtent = 0;
  int composingStart = -1;
  int composingEnd = -1;

  static TextEditingValue collapsedAtEnd(const QString& text) {
    const int end = static_cast<int>(text.size());
    return {text, end, end, -1, -1};
  }
  friend bool operator==(const TextEditingValue&, const TextEditingValue&) = default;
};

class TextInputFormatter {
 public:
  virtual ~TextInputFormatter() = default;
  virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                            const TextEditingValue& newValue) const = 0;
};

using TextInputFormatterPtr = std::shared_ptr<const TextInputFormatter>;

// Keeps the ASCII digits only, grouped by three with "." ("1.500.000đ" pasted gives "1.500.000"),
// the caret at the end. Leading zeros stay; an edit that leaves no digit gives the empty text.
class MoneyDigitsFormatter final : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;
};

// Keeps the ASCII digits only, ungrouped ("100.000" pasted gives "100000"); an edit that adds
// anything else is refused. The caret stays after the same digits.
class DigitsOnlyFormatter final : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;
};

// Keeps the ASCII digits and "." only: every other character is dropped ("1,5 kg" pasted gives
// "15"). The caret stays after the same characters.
class DecimalDigitsFormatter final : public TextInputFormatter {
 public:
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;
};

// Keeps a text of at most `maximum` code points unchanged; a longer one is cut to its first
// `maximum` code points (never inside a surrogate pair) with the caret at the end.
class MaxCharsFormatter final : public TextInputFormatter {
 public:
  explicit MaxCharsFormatter(int maximum) : maximum_(maximum) {}
  int maximum() const { return maximum_; }
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;

 private:
  int maximum_;
};

}  // namespace corvel
