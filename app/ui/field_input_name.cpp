/*
 * Names an input for assistive technology from the label shown with it, or from the hint when that
 * label is blank.
 */
#include "app/ui/field_input_name.h"

#include "app/ui/elided_label.h"
#include "app/ui/field_box.h"
#include "app/ui/field_frame.h"

#include <QLabel>
#include <QWidget>

namespace corvel {

void nameFieldInput(QWidget* input, const FieldFrame* frame, const FieldBoxBase* box, const QString& hint) {
  if (!input) return;
  QString label;
  // The cast yields null for a null box or another box type, which leads to the frame's label.
  if (const auto* inlineBox = qobject_cast<const AppTextBox*>(box)) {
    label = inlineBox->labelView()->text();
  } else if (frame) {
    label = frame->labelView()->text();
  }
  input->setAccessibleName(label.trimmed().isEmpty() ? hint : label);
}

}  // namespace corvel
