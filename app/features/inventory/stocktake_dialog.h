#pragma once
// The counted quantity of one ingredient, recorded as a stocktake under the dialog's own client
// request id (kept across retries until the count went through or was refused with a 409). While
// the count differs from the system's quantity a note says by how much.

#include "app/core/net/idempotency_key.h"
#include "app/features/inventory/inventory_item.h"
#include "app/features/inventory/stock_form_dialog.h"
#include "app/features/inventory/stock_quantity.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

class AppLocalizations;
class AppTextField;
class PrimaryButton;
class ToneNote;

// Records the count: (counted quantity, trimmed note, client request id).
using StocktakeSubmit = std::function<QCoro::Task<>(StockQuantity counted, QString note, QString clientRequestId)>;

// "Difference", a space, "+" or "−" (U+2212), the rounded difference and the unit, " · will be
// logged as STOCKTAKE"; none when the counted quantity equals the system's.
std::optional<QString> stocktakeDifferenceText(const AppLocalizations& l10n, double counted, const InventoryItem& item);

class StocktakeDialog final : public StockFormDialog {
  Q_OBJECT
 public:
  StocktakeDialog(ModalRoute* route, InventoryItem item, StocktakeSubmit submit, QWidget* parent);

  const IdempotencyKey& key() const { return key_; }
  ToneNote* differenceNote() const { return note_; }
  // Save: the note's length check, then the count, then the dialog closes; on failure an error
  // toast and the dialog stays with its key.
  [[nodiscard]] QCoro::Task<> submitStocktake();

 protected:
  void busyChanged() override;

 private:
  void countChanged();

  InventoryItem item_;
  StocktakeSubmit submit_;
  IdempotencyKey key_;
  AppTextField* countedField_;
  ToneNote* note_;
  AppTextField* noteField_;
  PrimaryButton* save_;
};

[[nodiscard]] QCoro::Task<> openStocktake(QWidget* context, InventoryItem item);

}  // namespace corvel
