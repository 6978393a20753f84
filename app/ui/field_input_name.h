#pragma once
// The name a screen reader gives a form field: the input it lands on (the line edit, the text edit)
// is named after the label the field shows, in the frame or inside the box, or after its hint while
// it has no label.

#include <QString>

class QWidget;

namespace corvel {

class FieldBoxBase;
class FieldFrame;

void nameFieldInput(QWidget* input, const FieldFrame* frame, const FieldBoxBase* box, const QString& hint);

}  // namespace corvel
