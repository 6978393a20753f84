/*
 * Lays out one recipe line as a label that stretches, an amount and a remove button, and refills
 * the same widgets through setRow when the line changes.
 */
#include "app/features/menu/recipe_line_row.h"

#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {

RecipeLineRow::RecipeLineRow(const RecipeSheetRow& row, const MenuIconButton::Look& removeLook,
                             std::function<void(const QString& lineId)> onRemove, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  label_ = new ElidedLabel({}, this);
  label_->setObjectName(QStringLiteral("recipe-line-label"));
  label_->setFont(appFont(14, 600));
  label_->setColor(QColor::fromRgb(palette::text));
  layout->addWidget(label_, 1);
  amount_ = new PlainLabel({}, appFont(12.5, 500), palette::mutedText, this);
  amount_->setObjectName(QStringLiteral("recipe-line-amount"));
  amount_->setWordWrap(false);
  layout->addWidget(amount_);
  remove_ = new MenuIconButton(
      removeLook, {},
      [this, onRemove] {
        // The id is read from row_ at press time, so once setRow has put another line in this
        // widget, a press removes the line shown now.
        if (onRemove) onRemove(row_.id);
      },
      this);
  remove_->setObjectName(QStringLiteral("recipe-line-remove"));
  layout->addWidget(remove_);
  // Comes last because setRow writes to all three child widgets.
  setRow(row);
}

void RecipeLineRow::setRow(const RecipeSheetRow& row) {
  row_ = row;
  label_->setText(row.label);
  amount_->setText(row.amount);
  remove_->setLabel(row.removeLabel);
}

}  // namespace corvel
