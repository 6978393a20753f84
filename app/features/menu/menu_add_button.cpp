/*
 * Stacks a primary button over a note label and routes later changes through the same setters the
 * constructor uses.
 */
#include "app/features/menu/menu_add_button.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"

#include <QVBoxLayout>

namespace corvel {

MenuAddButton::MenuAddButton(const QString& label, std::function<void()> onPressed, std::optional<QString> note,
                             QWidget* parent)
    : QWidget(parent) {
  QVBoxLayout* column = makeColumn(this, 6);
  button_ = new PrimaryButton(label, this);
  button_->setObjectName(QStringLiteral("menu-add-button"));
  button_->setIconName(QStringLiteral("add"));
  button_->setSemanticLabel(label);
  column->addWidget(button_, 0, Qt::AlignLeft);
  // The note label is created even without a note, so setNote() can fill and show it later without
  // touching the layout.
  note_ = new PlainLabel({}, appFont(12, 500), palette::mutedText, this);
  note_->setObjectName(QStringLiteral("menu-add-note"));
  note_->setWordWrap(true);
  column->addWidget(note_);
  // Both setters use button_ and note_, so they come after the widgets are created.
  setOnPressed(std::move(onPressed));
  setNote(note);
}

void MenuAddButton::setLabel(const QString& label) {
  button_->setText(label);
  button_->setSemanticLabel(label);
}

void MenuAddButton::setOnPressed(std::function<void()> onPressed) { button_->setOnPressed(std::move(onPressed)); }

void MenuAddButton::setNote(const std::optional<QString>& note) {
  note_->setText(note.value_or(QString()));
  // An empty text counts as no note: the label is hidden, so it takes no room or spacing in the
  // column.
  note_->setVisible(note.has_value() && !note->isEmpty());
}

}  // namespace corvel
