#pragma once
// The role assistive technologies announce a widget by, for a widget that answers a press by
// itself instead of being one of the kit's tiles or a QAbstractButton (a table's tile, an option
// row): a button, or a selectable button that says whether it is selected; and the press they run
// on it, which clicks its middle. Call it in the widget's constructor. The widget's name is its
// accessible name, else its tooltip.

class QWidget;

namespace corvel {

void announceAsButton(QWidget* widget);
void announceAsSelectableButton(QWidget* widget);
// A selectable button's state, told to assistive technologies when it changes.
void setAnnouncedSelected(QWidget* widget, bool selected);

}  // namespace corvel
