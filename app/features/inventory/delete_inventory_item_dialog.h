#pragma once
// The confirmation before an ingredient is deleted for good. A 409 of the service (a recipe uses
// it) is told as such; the dialog stays open after any failure.

#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_form_dialog.h"

#include <QCoroTask>
#include <functional>

namespace corvel {

class AppLocalizations;
class PrimaryButton;

// Deletes the ingredient.
using IngredientDeleteSubmit = std::function<QCoro::Task<>()>;

// The name between straight double quotes (English) or “ ” (Vietnamese), then what goes with it.
QString deleteIngredientText(const AppLocalizations& l10n, const QString& name);

class DeleteInventoryItemDialog final : public StockFormDialog {
  Q_OBJECT
 public:
  DeleteInventoryItemDialog(ModalRoute* route, InventoryItem item, IngredientDeleteSubmit submit, QWidget* parent);

  // "Delete ingredient": the delete, then the dialog closes; a failure is an error toast.
  [[nodiscard]] QCoro::Task<> submitIngredientDelete();

 protected:
  QString failureText(std::exception_ptr failure) const override;

 private:
  InventoryItem item_;
  IngredientDeleteSubmit submit_;
  PrimaryButton* delete_;
};

[[nodiscard]] QCoro::Task<> confirmDeleteIngredient(QWidget* context, InventoryItem item);

}  // namespace corvel
