/*
 * Builds one text input, single-line or growing, inside a box and a frame, and passes what the
 * user types through formatters and a length cap before reporting it. An edit reaches onUserEdit,
 * which works from lastValue_, the state before the edit, writes a corrected result back through
 * applyValue and then emits changed. applying_ marks writes made by code so that they are not
 * taken for user edits. Errors run separately: updateError shows the error that was set or,
 * failing that, the live length message. The constructor fixes the kind of input, and the other
 * methods branch on which of the two exists.
 */
#include "app/ui/app_text_field.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/field_box.h"
#include "app/ui/field_input_name.h"
#include "app/ui/field_frame.h"
#include "app/ui/too_long_error.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// A plain-text input that grows with its text between a minimum and a maximum number of lines and
// scrolls beyond that.
class GrowingTextEdit final : public QPlainTextEdit {
 public:
  // The bounds are put in order here: a minimum below 1 becomes 1, and a maximum below the minimum
  // is raised to it, so 3 and 2 give 3 and 3. The clamp in fitHeight relies on this.
  GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
      : QPlainTextEdit(parent), minLines_(std::max(1, minLines)), maxLines_(std::max(minLines_, maxLines)) {
    setFrameShape(QFrame::NoFrame);
    setBackgroundVisible(false);
    setCursorWidth(2);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    fitHeight();
  }

  void fitHeight() {
    // The plain-text layout measures its height in lines.
    const int needed = static_cast<int>(std::ceil(document()->size().height()));
    // With bounds 2 and 5 and a line spacing of 18, one line of text still gets 36 px, and seven
    // lines get 90 px and a scroll bar, plus the margins.
    const int lines = std::clamp(needed, minLines_, maxLines_);
    const int lineSpacing = fontMetrics().lineSpacing();
    const int height = lines * lineSpacing + contentsMargins().top() + contentsMargins().bottom();
    // The scroll bar only once the text outgrows the maximum.
    setVerticalScrollBarPolicy(needed > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Skipping an unchanged height avoids needless layout passes. The minimum is checked too
    // because the height may already match by chance before it has been fixed.
    if (height != this->height() || minimumHeight() != height) setFixedHeight(height);
  }

 protected:
  void changeEvent(QEvent* event) override {
    QPlainTextEdit::changeEvent(event);
    // The height is a multiple of the font's line spacing, so a new font needs a new fit even when
    // the number of lines stays the same.
    if (event->type() == QEvent::FontChange) fitHeight();
  }

 private:
  int minLines_;
  int maxLines_;
};

// Turns the keyboard type and the capitalization into Qt hints, which add up: email with no
// capitalization gives both the email and the no-auto-uppercase hint. Hints guide an on-screen
// keyboard; rejecting characters is the formatters' work.
Qt::InputMethodHints hintsFor(KeyboardType type, TextCapitalization capitalization) {
  Qt::InputMethodHints hints;
  switch (type) {
    case KeyboardType::number: hints |= Qt::ImhDigitsOnly; break;
    case KeyboardType::phone: hints |= Qt::ImhDialableCharactersOnly; break;
    case KeyboardType::email: hints |= Qt::ImhEmailCharactersOnly; break;
    case KeyboardType::url: hints |= Qt::ImhUrlCharactersOnly; break;
    case KeyboardType::multiline:
    case KeyboardType::text: break;
  }
  if (capitalization == TextCapitalization::characters) hints |= Qt::ImhUppercaseOnly;
  if (capitalization == TextCapitalization::none) hints |= Qt::ImhNoAutoUppercase;
  return hints;
}

}  // namespace

AppTextField::AppTextField(QWidget* parent, AppTextFieldOptions options) : QWidget(parent), options_(options) {
  // Any maximum other than 1 selects the growing input; 0 or less is then raised to one line, so
  // it does not mean unlimited.
  const bool multiLine = options_.maxLines != 1;
  QWidget* input = nullptr;
  if (multiLine) {
    textEdit_ = new GrowingTextEdit(options_.minLines.value_or(1), std::max(1, options_.maxLines), nullptr);
    textEdit_->setObjectName(QStringLiteral("field-input"));
    input = textEdit_;
    connect(textEdit_, &QPlainTextEdit::textChanged, this, [this] {
      // QPlainTextEdit has no signal for user edits alone: textChanged also fires for
      // setPlainText, so applying_ tells the two apart.
      if (!applying_) onUserEdit();
      onTextChanged();
    });
  } else {
    lineEdit_ = new QLineEdit;
    lineEdit_->setObjectName(QStringLiteral("field-input"));
    lineEdit_->setFrame(false);
    lineEdit_->setFixedHeight(fieldLineHeight);
    lineEdit_->setTextMargins(0, 0, 0, 0);
    input = lineEdit_;
    connect(lineEdit_, &QLineEdit::textEdited, this, [this] { onUserEdit(); });
    connect(lineEdit_, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
    // Moving the caret or selecting changes the state without an edit. Recording it here gives the
    // formatters the true selection from just before the next keystroke.
    connect(lineEdit_, &QLineEdit::cursorPositionChanged, this, [this] {
      if (!applying_) lastValue_ = currentValue();
    });
    // Return submits in the single-line input; in the growing one it starts a new line, so no such
    // connection is made there.
    connect(lineEdit_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(text()); });
  }
  applyFieldTextStyle(input, options_.inlineLabel ? 700 : 500);

  if (options_.inlineLabel) {
    box_ = new AppTextBox(input);
  } else {
    box_ = new FieldBox(input);
  }
  box_->setObjectName(QStringLiteral("field-box"));
  frame_ = new FieldFrame(this);
  frame_->setChild(box_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  setFocusProxy(input);
  updateInputHints();
  lastValue_ = currentValue();
}

AppTextField::~AppTextField() {
  // The input goes after this object: what it signals while it is taken down must not reach here.
  if (lineEdit_) lineEdit_->disconnect(this);
  if (textEdit_) textEdit_->disconnect(this);
}

QWidget* AppTextField::inputWidget() const {
  return lineEdit_ ? static_cast<QWidget*>(lineEdit_) : static_cast<QWidget*>(textEdit_);
}

QString AppTextField::text() const { return lineEdit_ ? lineEdit_->text() : textEdit_->toPlainText(); }

// Text set by code skips the formatters and the maximum length and does not emit changed.
// lastValue_ is refreshed afterwards, or the next edit would be compared with the text that was
// replaced.
void AppTextField::setText(const QString& text) {
  applying_ = true;
  if (lineEdit_) {
    lineEdit_->setText(text);
  } else {
    textEdit_->setPlainText(text);
  }
  applying_ = false;
  lastValue_ = currentValue();
}

void AppTextField::setLabel(const QString& label) {
  if (auto* inlineBox = qobject_cast<AppTextBox*>(box_)) {
    inlineBox->setLabel(label);
  } else {
    frame_->setLabel(label);
  }
  nameFieldInput(inputWidget(), frame_, box_, lineEdit_ ? lineEdit_->placeholderText() : textEdit_->placeholderText());
}

void AppTextField::setHint(const QString& hint) {
  if (options_.inlineLabel) return;  // the inline box has its label instead of a placeholder
  if (lineEdit_) {
    lineEdit_->setPlaceholderText(hint);
  } else {
    textEdit_->setPlaceholderText(hint);
  }
  nameFieldInput(inputWidget(), frame_, box_, hint);
}

void AppTextField::setPrefixIcon(const QString& name) {
  if (auto* framed = qobject_cast<FieldBox*>(box_)) framed->setPrefixIcon(name);
}

void AppTextField::setErrorText(const std::optional<QString>& error) {
  // An empty message counts as no error, which lets the live length message show again.
  error_ = error && !error->isEmpty() ? error : std::nullopt;
  updateError();
}

void AppTextField::setHelperText(const std::optional<QString>& helper) { frame_->setHelperText(helper); }

void AppTextField::setReadOnly(bool readOnly) {
  if (lineEdit_) {
    lineEdit_->setReadOnly(readOnly);
  } else {
    textEdit_->setReadOnly(readOnly);
  }
}

// Takes effect at the next user edit; text already in the field is not cut.
void AppTextField::setMaxLength(std::optional<int> maximum) { maxLength_ = maximum; }

// Unlike the maximum length, this limit leaves the text alone and just reports when it is too
// long.
void AppTextField::setLiveCharLimit(std::optional<int> limit) {
  liveLimit_ = limit;
  updateError();
}

void AppTextField::setSuffix(QWidget* suffix) {
  if (auto* framed = qobject_cast<FieldBox*>(box_)) {
    framed->setSuffix(suffix);
  } else if (auto* inlineBox = qobject_cast<AppTextBox*>(box_)) {
    inlineBox->setTrailing(suffix);
  }
}

// Replaces the whole list. The order matters, since each formatter works on the result of the one
// before it.
void AppTextField::setInputFormatters(QList<TextInputFormatterPtr> formatters) { formatters_ = std::move(formatters); }

void AppTextField::setKeyboardType(KeyboardType type) {
  keyboardType_ = type;
  updateInputHints();
}

void AppTextField::setTextCapitalization(TextCapitalization capitalization) {
  capitalization_ = capitalization;
  updateInputHints();
}

void AppTextField::setAutofocus(bool autofocus) { autofocus_ = autofocus; }

void AppTextField::setCornerRadius(qreal radius) {
  if (options_.inlineLabel) box_->setCornerRadius(radius);
}

void AppTextField::setFillColor(std::optional<QColor> fill) {
  if (options_.inlineLabel) box_->setFillColor(fill);
}

std::optional<QString> AppTextField::errorShown() const {
  if (error_) return error_;
  if (liveLimit_) return tooLongError(l10nOf(this), text(), *liveLimit_);
  return std::nullopt;
}

// Colours and message follow whichever error is shown, but the shake key differs. Inline, the live
// length message also becomes the key; framed, the key comes from the error set by the caller, so
// typing past the live limit leaves it unchanged.
void AppTextField::updateError() {
  const std::optional<QString> shown = errorShown();
  frame_->setErrorText(shown);
  box_->setHasError(shown.has_value());
  if (options_.inlineLabel) {
    frame_->setShakeKey(shown ? QVariant(*shown) : QVariant());
  } else {
    frame_->setShakeKey(error_ ? QVariant(*error_) : QVariant());
  }
}

void AppTextField::updateInputHints() { inputWidget()->setInputMethodHints(hintsFor(keyboardType_, capitalization_)); }

TextEditingValue AppTextField::currentValue() const {
  TextEditingValue value;
  if (lineEdit_) {
    value.text = lineEdit_->text();
    const int cursor = lineEdit_->cursorPosition();
    if (lineEdit_->hasSelectedText()) {
      const int start = lineEdit_->selectionStart();
      const int end = start + static_cast<int>(lineEdit_->selectedText().size());
      // The base is the end where the selection began. With characters 2 to 4 selected, a caret at
      // 4 gives base 2 and extent 4, while a caret at 2 gives base 4 and extent 2, a selection
      // made backwards.
      value.selectionBase = cursor == start ? end : start;
      value.selectionExtent = cursor;
    } else {
      value.selectionBase = value.selectionExtent = cursor;
    }
  } else {
    value.text = textEdit_->toPlainText();
    const QTextCursor cursor = textEdit_->textCursor();
    value.selectionBase = cursor.anchor();
    value.selectionExtent = cursor.position();
  }
  return value;
}

void AppTextField::applyValue(const TextEditingValue& value) {
  // Writing to the growing input fires textChanged again; without this flag that would re-enter
  // onUserEdit and format the text a second time.
  applying_ = true;
  if (lineEdit_) {
    // setText moves the caret to the end and clears the undo history, so it is skipped when just
    // the selection differs.
    if (lineEdit_->text() != value.text) lineEdit_->setText(value.text);
    if (value.selectionBase == value.selectionExtent) {
      lineEdit_->setCursorPosition(value.selectionExtent);
    } else {
      // A negative length selects backwards: base 4 and extent 2 give a start of 4 and a length of
      // -2, leaving the caret at 2.
      lineEdit_->setSelection(value.selectionBase, value.selectionExtent - value.selectionBase);
    }
  } else {
    if (textEdit_->toPlainText() != value.text) textEdit_->setPlainText(value.text);
    QTextCursor cursor = textEdit_->textCursor();
    // A formatter may return a position outside its text, which QTextCursor would refuse, so both
    // ends are clamped. The first call places the anchor and the second moves the caret away from
    // it.
    cursor.setPosition(std::clamp(value.selectionBase, 0, static_cast<int>(value.text.size())));
    cursor.setPosition(std::clamp(value.selectionExtent, 0, static_cast<int>(value.text.size())),
                       QTextCursor::KeepAnchor);
    textEdit_->setTextCursor(cursor);
  }
  applying_ = false;
}

// Each formatter gets the same state from before the edit together with the previous one's output.
// The length cap runs last so that it also holds for characters a formatter has added. The input
// is written only if the result differs from what was typed, and changed comes at the end, when a
// handler that calls setText finds the edit settled.
void AppTextField::onUserEdit() {
  const TextEditingValue before = lastValue_;
  TextEditingValue value = currentValue();
  const TextEditingValue edited = value;
  for (const TextInputFormatterPtr& formatter : formatters_) {
    if (formatter) value = formatter->formatEditUpdate(before, value);
  }
  if (maxLength_) value = MaxCharsFormatter(*maxLength_).formatEditUpdate(before, value);
  if (!(value == edited)) applyValue(value);
  lastValue_ = currentValue();
  Q_EMIT changed(value.text);
}

void AppTextField::onTextChanged() {
  // Runs for text set by code as well as for typing, so the length message stays right after
  // setText.
  if (liveLimit_) updateError();
}

void AppTextField::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Autofocus belongs to the first showing; hiding and showing the field again does not take the
  // focus back. The zero timer waits until the event loop runs again, after the show event has
  // been handled.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (autofocus_) {
    QTimer::singleShot(0, this, [this] { inputWidget()->setFocus(Qt::OtherFocusReason); });
  }
}

}  // namespace corvel
