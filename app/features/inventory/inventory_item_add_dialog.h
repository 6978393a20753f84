#pragma once
// A new ingredient: its name, unit, minimum and initial quantity.

#include "app/features/inventory/stock_form_dialog.h"
#include "app/features/inventory/stock_quantity.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace corvel {

class AppTextField;
class PrimaryButton;

// Adds the ingredient: (trimmed name, trimmed unit, initial quantity, minimum).
using IngredientAddSubmit =
    std::function<QCoro::Task<>(QString name, QString unit, StockQuantity initialQuantity, StockQuantity minimum)>;

class InventoryItemAddDialog final : public StockFormDialog {
  Q_OBJECT
 public:
  InventoryItemAddDialog(ModalRoute* route, IngredientAddSubmit submit, QWidget* parent);

  // Save: an empty name does nothing; a name over 255 or a unit over 32 characters is an error
  // toast; else the new ingredient (an empty quantity counts as 0), then the dialog closes, or an
  // error toast and it stays.
  [[nodiscard]] QCoro::Task<> submitNewIngredient();

 protected:
  void busyChanged() override;

 private:
  IngredientAddSubmit submit_;
  AppTextField* nameField_;
  AppTextField* unitField_;
  AppTextField* minimumField_;
  AppTextField* initialField_;
  PrimaryButton* save_;
};

[[nodiscard]] QCoro::Task<> openAddIngredient(QWidget* context);

}  // namespace corvel
