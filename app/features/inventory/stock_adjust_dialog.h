#pragma once
// The import or export of a quantity of one ingredient, sent through the caller's operation
// under the dialog's own client request id, which stays the same across retries in this dialog
// until the adjustment went through or was refused with a 409.

#include "app/core/net/idempotency_key.h"
#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_form_dialog.h"
#include "app/features/inventory/stock_quantity.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace corvel {

class AppTextField;
class ChoicePill;
class PrimaryButton;

// Sends the adjustment: (type "IMPORT" or "EXPORT", quantity, trimmed note, client request id).
using StockAdjustSubmit =
    std::function<QCoro::Task<>(QString type, StockQuantity quantity, QString note, QString clientRequestId)>;

class StockAdjustDialog final : public StockFormDialog {
  Q_OBJECT
 public:
  // Each dialog makes its own key.
  StockAdjustDialog(ModalRoute* route, InventoryItem item, StockAdjustSubmit submit, QWidget* parent);

  QString type() const { return type_; }
  void setType(const QString& type);
  const IdempotencyKey& key() const { return key_; }
  // Save: a quantity that is none or not above 0 sends nothing; a note over 500 characters is an
  // error toast; else the adjustment, then the dialog closes, or on failure an error toast and the
  // dialog stays with its key.
  [[nodiscard]] QCoro::Task<> submitStockAdjust();

 protected:
  void busyChanged() override;

 private:
  InventoryItem item_;
  StockAdjustSubmit submit_;
  IdempotencyKey key_;
  QString type_ = QStringLiteral("IMPORT");
  ChoicePill* importPill_;
  ChoicePill* exportPill_;
  AppTextField* quantityField_;
  AppTextField* noteField_;
  PrimaryButton* save_;
};

// Opens the adjustment of the item over the window of `context`; completes when it closes.
[[nodiscard]] QCoro::Task<> openStockAdjust(QWidget* context, InventoryItem item);

}  // namespace corvel
