#pragma once
// One line of a recipe sheet: its label (one line, elided, taking the free width), its amount in
// small grey text and its remove control.

#include "app/features/menu/menu_icon_button.h"

#include <QWidget>
#include <functional>

namespace corvel {

class ElidedLabel;
class PlainLabel;

// What a row shows of a line.
struct RecipeSheetRow {
  QString id;
  QString label;
  QString amount;
  QString removeLabel;  // the remove control's accessible name
  friend bool operator==(const RecipeSheetRow&, const RecipeSheetRow&) = default;
};

class RecipeLineRow final : public QWidget {
  Q_OBJECT
 public:
  RecipeLineRow(const RecipeSheetRow& row, const MenuIconButton::Look& removeLook,
                std::function<void(const QString& lineId)> onRemove, QWidget* parent = nullptr);

  void setRow(const RecipeSheetRow& row);
  const RecipeSheetRow& row() const { return row_; }
  ElidedLabel* labelView() const { return label_; }
  PlainLabel* amountView() const { return amount_; }
  MenuIconButton* removeButton() const { return remove_; }

 private:
  RecipeSheetRow row_;
  ElidedLabel* label_;
  PlainLabel* amount_;
  MenuIconButton* remove_;
};

}  // namespace corvel
