#pragma once
// The app's text field: a framed input under a label with its error or helper text (the usual
// form), or an inline-label box (the label inside the frame). Single-line when the maximum lines
// is 1, else a multi-line input that grows from the minimum to the maximum lines.
//
// Two length limits, both in code points: the maximum length is hard (an edit beyond it is cut);
// the live character limit is soft (the text may grow past it, and the field shows the too-long
// message and its error colours as soon as it does, unless the caller gives an error of its own).
// Construct it with a parent inside the app's localization scope when it has a live limit.

#include "app/ui/text_input_formatter.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace corvel {

class FieldBoxBase;
class FieldFrame;

enum class KeyboardType { text, multiline, number, phone, email, url };
enum class TextCapitalization { none, words, sentences, characters };

struct AppTextFieldOptions {
  int maxLines = 1;
  std::optional<int> minLines;
  bool inlineLabel = false;
};

class AppTextField : public QWidget {
  Q_OBJECT
 public:
  static constexpr qreal lineHeight = 1.4;

  explicit AppTextField(QWidget* parent = nullptr, AppTextFieldOptions options = {});
  ~AppTextField() override;

  QString text() const;
  // Sets the text as a program would (formatters do not run).
  void setText(const QString& text);

  void setLabel(const QString& label);
  void setHint(const QString& hint);
  // An icon name shown before the text (framed fields only); empty for none.
  void setPrefixIcon(const QString& name);
  // The caller's error; none or empty shows no error of the caller's.
  void setErrorText(const std::optional<QString>& error);
  void setHelperText(const std::optional<QString>& helper);
  void setReadOnly(bool readOnly);
  // Hard limit in code points; none for no limit.
  void setMaxLength(std::optional<int> maximum);
  // Soft limit in code points; none for no limit.
  void setLiveCharLimit(std::optional<int> limit);
  // A view after the text, always shown (a "đ" on money fields); the field takes ownership.
  void setSuffix(QWidget* suffix);
  // Run in order on every edit by the user, before the maximum length.
  void setInputFormatters(QList<TextInputFormatterPtr> formatters);
  void setKeyboardType(KeyboardType type);
  void setTextCapitalization(TextCapitalization capitalization);
  // Takes the keyboard focus when first shown.
  void setAutofocus(bool autofocus);
  // Inline-label fields only: the corner radius (12 unless set) and the fill while enabled.
  void setCornerRadius(qreal radius);
  void setFillColor(std::optional<QColor> fill);

  // The error shown: the caller's, else the too-long message of the live limit, else none.
  std::optional<QString> errorShown() const;

  QLineEdit* lineEdit() const { return lineEdit_; }
  QPlainTextEdit* textEdit() const { return textEdit_; }
  QWidget* inputWidget() const;
  FieldBoxBase* box() const { return box_; }
  FieldFrame* frame() const { return frame_; }

 Q_SIGNALS:
  // After an edit by the user, with the formatted text.
  void changed(const QString& text);
  // Enter in a single-line field.
  void submitted(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onUserEdit();
  void onTextChanged();
  void updateError();
  void updateInputHints();
  TextEditingValue currentValue() const;
  void applyValue(const TextEditingValue& value);

  AppTextFieldOptions options_;
  QLineEdit* lineEdit_ = nullptr;
  QPlainTextEdit* textEdit_ = nullptr;
  FieldBoxBase* box_ = nullptr;
  FieldFrame* frame_ = nullptr;

  std::optional<QString> error_;
  std::optional<int> maxLength_;
  std::optional<int> liveLimit_;
  QList<TextInputFormatterPtr> formatters_;
  KeyboardType keyboardType_ = KeyboardType::text;
  TextCapitalization capitalization_ = TextCapitalization::none;
  bool autofocus_ = false;
  bool shownOnce_ = false;
  bool applying_ = false;
  TextEditingValue lastValue_;
};

}  // namespace corvel
