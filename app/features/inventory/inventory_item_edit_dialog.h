#pragma once
// The editor of one ingredient: its name, unit and minimum, each with its inline error, and two
// links that leave for the stocktake or the delete confirmation (saving changes first).

#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_form_dialog.h"
#include "app/features/inventory/stock_quantity.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class PrimaryButton;
class TextLinkButton;

// Saves the edits: (trimmed name, trimmed unit, minimum).
using IngredientEditSubmit = std::function<QCoro::Task<>(QString name, QString unit, StockQuantity minimum)>;

class InventoryItemEditDialog final : public StockFormDialog {
  Q_OBJECT
 public:
  InventoryItemEditDialog(ModalRoute* route, InventoryItem item, IngredientEditSubmit submit, QWidget* parent);

  // Whether the trimmed name or unit or the parsed minimum differs from the item's (a minimum
  // that does not parse counts as a change).
  bool ingredientHasChanges() const;
  // Whether it saved: the inline errors for an empty name or unit or a minimum that is not a
  // number of at least 0; an error toast for a name over 255 or a unit over 32 characters or a
  // failed request.
  [[nodiscard]] QCoro::Task<bool> saveIngredientEdits();
  // Sets or clears each field's error; true when none is set.
  bool showIngredientFieldErrors();
  // Saves changes first (staying open when that fails), then closes with the action
  // ("stocktake" or "delete").
  [[nodiscard]] QCoro::Task<> leaveEditorFor(QString action);

 protected:
  void busyChanged() override;

 private:
  [[nodiscard]] QCoro::Task<> saveAndClose();

  InventoryItem item_;
  IngredientEditSubmit submit_;
  AppTextField* nameField_;
  AppTextField* unitField_;
  AppTextField* minimumField_;
  TextLinkButton* stocktakeLink_;
  TextLinkButton* deleteLink_;
  PrimaryButton* save_;
};

// The editor of the item; when it closes for a link while the page is still shown, the item of
// that id in the current list (the one a save reloaded), else the item given, goes on to the
// stocktake or the delete confirmation.
[[nodiscard]] QCoro::Task<> openIngredientEditor(QWidget* context, InventoryItem item);

}  // namespace corvel
