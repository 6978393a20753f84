/*
 * Stacks a label, a field and a message line in one column, and puts that column inside a ShakeX
 * so that all three move together. The constructor builds the label and message; setChild later
 * slots the field between them. Error and helper texts are stored apart and updateMessage chooses
 * between them, so clearing the error brings the helper back.
 */
#include "app/ui/field_frame.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/shake_x.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel {
namespace {

QLabel* makeText(QWidget* parent, const QFont& font, QRgb color, const char* name) {
  auto* label = new PlainLabel(QString(), font, color, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Starts hidden because it has no text yet; a hidden widget takes neither height nor gap in the
  // column.
  label->hide();
  return label;
}

}  // namespace

FieldFrame::FieldFrame(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  shake_ = new ShakeX(this);
  outer->addWidget(shake_);
  auto* inner = new QWidget;
  column_ = makeColumn(inner, gap);
  label_ = makeText(inner, appFont(12, 600), palette::mutedText, "field-label");
  message_ = makeText(inner, appFont(12.5, 500), palette::mutedText, "field-message");
  column_->addWidget(label_);
  column_->addWidget(message_);
  shake_->setChild(inner);
}

void FieldFrame::setChild(QWidget* child) {
  // Passing the current child again must stop here, or the code below would schedule it for
  // deletion and then insert it again.
  if (child_ == child) return;
  if (child_) {
    column_->removeWidget(child_);
    // Deletion waits for the event loop, so a child can be replaced from within one of its own
    // signals.
    child_->deleteLater();
  }
  child_ = child;
  // Index 1 lies between label and message, because any earlier child has already left the column.
  if (child_) column_->insertWidget(1, child_);
}

void FieldFrame::setLabel(const QString& label) {
  label_->setText(label);
  label_->setVisible(!label.isEmpty());
}

void FieldFrame::setErrorText(const std::optional<QString>& error) {
  error_ = error;
  updateMessage();
}

void FieldFrame::setHelperText(const std::optional<QString>& helper) {
  helper_ = helper;
  updateMessage();
}

void FieldFrame::setShakeKey(const QVariant& key) { shake_->setTrigger(key); }

void FieldFrame::updateMessage() {
  // An empty error counts as no error: "" with the helper "Optional" shows "Optional" in the muted
  // colour.
  const bool hasError = error_ && !error_->isEmpty();
  const bool hasHelper = helper_ && !helper_->isEmpty();
  const QString text = hasError ? *error_ : hasHelper ? *helper_ : QString();
  QPalette colors = message_->palette();
  const QColor color = QColor::fromRgb(hasError ? palette::dangerText : palette::mutedText);
  // Setting all three groups keeps the message colour the same when the frame is disabled or its
  // window is inactive.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colors.setColor(group, QPalette::WindowText, color);
  }
  message_->setPalette(colors);
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
}

}  // namespace corvel
