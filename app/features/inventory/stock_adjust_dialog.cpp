/*
 * Collects a direction, a quantity and a note and sends them as one stock movement.
 * openStockAdjust puts the provider container and the item's id into a submit callback, shows the
 * dialog and waits until it closes. Save spawns submitStockAdjust, which checks the input, wraps
 * the callback in the dialog's key and awaits it through runWrite. The dialog itself knows nothing
 * of the provider, only the callback.
 */
#include "app/features/inventory/stock_adjust_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/quantity_field.h"
#include "app/ui/app_text_field.h"
#include "app/ui/choice_pill.h"
#include "app/ui/column.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

const QString stockAdjustTag = QStringLiteral("[inventory] ");

// Takes its arguments by value so that the coroutine's frame owns them across the await;
// references to a caller's locals could dangle. The QPointer turns null when the container is
// destroyed, and then nothing is sent.
QCoro::Task<> sendStockAdjust(QPointer<platform::ProviderContainer> container, QString id, QString type,
                              StockQuantity quantity, QString note, QString clientRequestId) {
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).adjustStock(id, type, quantity, note, clientRequestId);
}

// The route is passed twice, as the route to close and as the parent widget that owns the dialog.
QWidget* buildStockAdjustDialog(ModalRoute* route, const InventoryItem& item, const StockAdjustSubmit& submit) {
  return new StockAdjustDialog(route, item, submit, route);
}

}  // namespace

StockAdjustDialog::StockAdjustDialog(ModalRoute* route, InventoryItem item, StockAdjustSubmit submit, QWidget* parent)
    : StockFormDialog(route, parent), item_(std::move(item)), submit_(std::move(submit)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("stock-adjust-dialog"));
  setTitle(l10n.text(inventory_texts::adjustTitle) + QStringLiteral(" · ") + item_.name);

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 14);
  auto* pills = new QHBoxLayout;
  pills->setSpacing(10);
  // Starts selected to match the initial "IMPORT" of type_. A pill only calls setType, which then
  // updates both pills.
  importPill_ = new ChoicePill(l10n.text(inventory_texts::import), true,
                               [this] { setType(QStringLiteral("IMPORT")); }, content);
  importPill_->setObjectName(QStringLiteral("stock-adjust-import"));
  exportPill_ = new ChoicePill(l10n.text(inventory_texts::exportChoice), false,
                               [this] { setType(QStringLiteral("EXPORT")); }, content);
  exportPill_->setObjectName(QStringLiteral("stock-adjust-export"));
  pills->addWidget(importPill_, 1);
  pills->addWidget(exportPill_, 1);
  column->addLayout(pills);
  quantityField_ = makeQuantityField(
      l10n.text(inventory_texts::quantity) + QStringLiteral(" (") + item_.unit + QLatin1Char(')'), content);
  quantityField_->setObjectName(QStringLiteral("stock-adjust-quantity"));
  quantityField_->setAutofocus(true);
  column->addWidget(quantityField_);
  noteField_ = new AppTextField(content);
  noteField_->setObjectName(QStringLiteral("stock-adjust-note"));
  noteField_->setLabel(l10n.text(inventory_texts::note));
  noteField_->setAccessibleName(l10n.text(inventory_texts::note));
  noteField_->setLiveCharLimit(noteMaxLength);
  column->addWidget(noteField_);
  setContent(content);

  // save_ has no value before this line and busyChanged dereferences it, so no write may start
  // earlier. The press handler cannot await, so it hands the coroutine to spawn.
  save_ = addCancelAndSave(l10n, QStringLiteral("stock-adjust"), [this] { platform::spawn(submitStockAdjust(), stockAdjustTag); });
}

// Changes type_ and both pills together, so what is shown as selected is what Save sends.
void StockAdjustDialog::setType(const QString& type) {
  type_ = type;
  importPill_->setSelected(type == QLatin1String("IMPORT"));
  exportPill_->setSelected(type == QLatin1String("EXPORT"));
}

// Called by setFormBusy after the flag has changed, so busy() already gives the new state.
void StockAdjustDialog::busyChanged() { save_->setEnabled(!busy()); }

QCoro::Task<> StockAdjustDialog::submitStockAdjust() {
  // Drops a second Save while the first is still running.
  if (busy()) co_return;
  // Text that does not parse becomes the default quantity, so the one test below stops blank,
  // unreadable and zero input alike.
  const StockQuantity quantity = parseQuantityText(quantityField_->text()).value_or(StockQuantity());
  if (quantity.value() <= 0) co_return;
  // Trimmed before the length check, so spaces around the note do not count towards the 500.
  const QString note = noteField_->text().trimmed();
  if (const std::optional<QString> tooLong = tooLongError(l10nOf(this), note, noteMaxLength)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  // The operation captures copies instead of the dialog, so it keeps its callback and values if
  // the dialog is destroyed or its pills change during the request.
  const StockAdjustSubmit send = submit_;
  const QString type = type_;
  QCoro::Task<> write = key_.runWithKey(
      [send, type, quantity, note](QString clientRequestId) { return send(type, quantity, note, clientRequestId); });
  // The dialog may no longer exist after this await. Only done touches it again: for failed,
  // runWrite has already shown the toast and lifted busy.
  const WriteOutcome outcome = co_await runWrite(std::move(write));
  if (outcome == WriteOutcome::done) closeWith(true);
}

QCoro::Task<> openStockAdjust(QWidget* context, InventoryItem item) {
  const QPointer<platform::ProviderContainer> container(platform::providerContainerOf(context));
  const QString id = item.id;
  // Holds the container weakly and only the item's id; the full item goes to the dialog for its
  // title and unit.
  StockAdjustSubmit submit = [container, id](QString type, StockQuantity quantity, QString note, QString key) {
    return sendStockAdjust(container, id, type, quantity, note, key);
  };
  ModalBuilder builder = [item, submit](ModalRoute* route) { return buildStockAdjustDialog(route, item, submit); };
  // The dialog's value is dropped: the caller learns that it closed, not whether an adjustment was
  // made.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder));
  (void)co_await std::move(pending);
}

}  // namespace corvel
