/*
 * Sets up a text field whose one label is both the visible caption and the accessible name;
 * turning the text into a quantity is left to the caller.
 */
#include "app/features/inventory/quantity_field.h"

#include "app/ui/app_text_field.h"
#include "app/ui/text_input_formatter.h"

namespace corvel {

AppTextField* makeQuantityField(const QString& label, QWidget* parent) {
  auto* field = new AppTextField(parent);
  field->setLabel(label);
  field->setKeyboardType(KeyboardType::number);
  field->setInputFormatters({std::make_shared<DecimalDigitsFormatter>()});
  field->setAccessibleName(label);
  return field;
}

}  // namespace corvel
