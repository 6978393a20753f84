/*
 * Puts a line edit and a visibility toggle into one of two boxes, chosen once by inlineLabel, and
 * keeps echo mode, input hints and toggle in step with revealed_. A press on the toggle calls
 * setRevealed, which stores the state, applies it to the input, refreshes the toggle and then
 * emits revealedChanged. Later setters look at the box type or at options_ to decide where a
 * label, hint, radius or fill goes.
 */
#include "app/ui/app_password_field.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/field_box.h"
#include "app/ui/field_frame.h"
#include "app/ui/field_input_name.h"
#include "app/ui/password_visibility_toggle.h"

#include <QEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair showPassword{"Hiện mật khẩu", "Show password"};
constexpr TextPair hidePassword{"Ẩn mật khẩu", "Hide password"};

// Masks with "•" whatever the platform's own mask character is. Over Fusion, as the app's style is.
class BulletMaskStyle final : public QProxyStyle {
 public:
  BulletMaskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    // A platform may show the last typed character for a moment before masking it; a delay of 0
    // masks it at once.
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One for the process: line edits keep a style for as long as they live.
QStyle* bulletMaskStyle() {
  // QWidget::setStyle does not take ownership, so the shared style must outlive each field that
  // uses it and is not tied to any one of them.
  static QStyle* const style = new BulletMaskStyle;
  return style;
}

}  // namespace

AppPasswordField::AppPasswordField(QWidget* parent, AppPasswordFieldOptions options)
    : QWidget(parent), options_(options) {
  lineEdit_ = new QLineEdit;
  lineEdit_->setObjectName(QStringLiteral("field-input"));
  lineEdit_->setFrame(false);
  lineEdit_->setFixedHeight(fieldLineHeight);
  lineEdit_->setStyle(bulletMaskStyle());
  applyFieldTextStyle(lineEdit_, options_.inlineLabel ? 700 : 500);
  // textEdited fires for the user's typing but not for setText, so a text set by code does not
  // emit changed.
  connect(lineEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { Q_EMIT changed(text); });
  connect(lineEdit_, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(lineEdit_->text()); });

  toggle_ = new PasswordVisibilityToggle;
  if (options_.inlineLabel) {
    auto* inlineBox = new AppTextBox(lineEdit_);
    inlineBox->setTrailing(toggle_);
    box_ = inlineBox;
  } else {
    auto* framed = new FieldBox(lineEdit_);
    framed->setSuffix(toggle_);
    box_ = framed;
  }
  box_->setObjectName(QStringLiteral("field-box"));
  frame_ = new FieldFrame(this);
  frame_->setChild(box_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);
  setFocusProxy(lineEdit_);
  // Both calls need lineEdit_ and toggle_ in place, so they come last; they bring the new widgets
  // in line with the initial masked state.
  applyRevealed();
  updateToggle();
}

AppPasswordField::~AppPasswordField() = default;

QString AppPasswordField::text() const { return lineEdit_->text(); }
void AppPasswordField::setText(const QString& text) { lineEdit_->setText(text); }

void AppPasswordField::setLabel(const QString& label) {
  if (auto* inlineBox = qobject_cast<AppTextBox*>(box_)) {
    inlineBox->setLabel(label);
  } else {
    frame_->setLabel(label);
  }
  nameFieldInput(lineEdit_, frame_, box_, lineEdit_->placeholderText());
}

void AppPasswordField::setHint(const QString& hint) {
  // The inline box shows its label within the box, so there the hint goes into the input's naming
  // without becoming a placeholder.
  if (!options_.inlineLabel) lineEdit_->setPlaceholderText(hint);
  nameFieldInput(lineEdit_, frame_, box_, hint);
}

void AppPasswordField::setHelperText(const std::optional<QString>& helper) { frame_->setHelperText(helper); }

// Has an effect with an inline label; the framed variant ignores the call, as it does for the fill
// colour.
void AppPasswordField::setCornerRadius(qreal radius) {
  if (options_.inlineLabel) box_->setCornerRadius(radius);
}

void AppPasswordField::setFillColor(std::optional<QColor> fill) {
  if (options_.inlineLabel) box_->setFillColor(fill);
}

void AppPasswordField::setRevealed(bool revealed) {
  // Setting the state it already has emits nothing, so a listener that mirrors revealedChanged
  // back into this setter does not loop.
  if (revealed_ == revealed) return;
  revealed_ = revealed;
  applyRevealed();
  updateToggle();
  Q_EMIT revealedChanged(revealed_);
}

void AppPasswordField::applyRevealed() {
  lineEdit_->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
  // No prediction or learning of what is typed while it is masked.
  Qt::InputMethodHints hints = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData;
  // The hidden-text hint goes on top of the others while masked; revealing drops it but keeps the
  // sensitive-data hint, since the content is still a password.
  if (!revealed_) hints |= Qt::ImhHiddenText;
  lineEdit_->setInputMethodHints(hints);
}

void AppPasswordField::updateToggle() {
  toggle_->setRevealed(revealed_);
  toggle_->setTooltipText(l10nOf(this).text(revealed_ ? hidePassword : showPassword));
  if (isEnabled()) {
    // The callback reads revealed_ when pressed, not when it is installed, so each press flips the
    // current state. A disabled field gets an empty callback instead.
    toggle_->setOnPressed([this] { setRevealed(!revealed_); });
  } else {
    toggle_->setOnPressed({});
  }
}

void AppPasswordField::changeEvent(QEvent* event) {
  // The tooltip depends on the language and the callback on the enabled state, so either change
  // rebuilds both.
  if (event->type() == QEvent::LocaleChange || event->type() == QEvent::EnabledChange) updateToggle();
  QWidget::changeEvent(event);
}

}  // namespace corvel
