/*
 * Collects a new ingredient in a form and sends it to the stock list. openAddIngredient supplies
 * the submit function, bound to the provider container, and opens the dialog; Save leads to
 * submitNewIngredient, which trims and checks the fields, runs the write through the base class
 * and closes the dialog when it is done. The fields stay as typed after a rejected or failed save.
 */
#include "app/features/inventory/inventory_item_add_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/quantity_field.h"
#include "app/ui/app_text_field.h"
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

const QString addIngredientTag = QStringLiteral("[inventory] ");

// Owns copies of its arguments, since the write outlasts the call that starts it. Without a
// container it ends and adds nothing.
QCoro::Task<> sendNewIngredient(QPointer<platform::ProviderContainer> container, QString name, QString unit,
                                StockQuantity initialQuantity, StockQuantity minimum) {
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).addInventoryItem(name, unit, initialQuantity, minimum);
}

QWidget* buildAddIngredientDialog(ModalRoute* route, const IngredientAddSubmit& submit) {
  return new InventoryItemAddDialog(route, submit, route);
}

}  // namespace

InventoryItemAddDialog::InventoryItemAddDialog(ModalRoute* route, IngredientAddSubmit submit, QWidget* parent)
    : StockFormDialog(route, parent), submit_(std::move(submit)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("ingredient-add-dialog"));
  setTitle(l10n.text(inventory_texts::addIngredient));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 14);
  nameField_ = new AppTextField(content);
  nameField_->setObjectName(QStringLiteral("ingredient-add-name"));
  nameField_->setLabel(l10n.text(inventory_texts::ingredientName));
  nameField_->setAccessibleName(l10n.text(inventory_texts::ingredientName));
  nameField_->setLiveCharLimit(nameMaxLength);
  nameField_->setAutofocus(true);
  column->addWidget(nameField_);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  unitField_ = new AppTextField(content);
  unitField_->setObjectName(QStringLiteral("ingredient-add-unit"));
  unitField_->setLabel(l10n.text(inventory_texts::unit));
  unitField_->setAccessibleName(l10n.text(inventory_texts::unit));
  unitField_->setLiveCharLimit(unitMaxLength);
  row->addWidget(unitField_, 1, Qt::AlignTop);
  minimumField_ = makeQuantityField(l10n.text(inventory_texts::minimumStock), content);
  minimumField_->setObjectName(QStringLiteral("ingredient-add-minimum"));
  row->addWidget(minimumField_, 1, Qt::AlignTop);
  column->addLayout(row);
  initialField_ = makeQuantityField(l10n.text(inventory_texts::initialQuantity), content);
  initialField_->setObjectName(QStringLiteral("ingredient-add-initial"));
  column->addWidget(initialField_);
  setContent(content);

  // save_ is set last, and busyChanged uses it unchecked, so the busy state must not change before
  // the constructor has come this far.
  save_ = addCancelAndSave(l10n, QStringLiteral("ingredient-add"), [this] { platform::spawn(submitNewIngredient(), addIngredientTag); });
}

void InventoryItemAddDialog::busyChanged() { save_->setEnabled(!busy()); }

QCoro::Task<> InventoryItemAddDialog::submitNewIngredient() {
  // Save is also disabled while busy, but this method is public and can be called without the
  // button.
  if (busy()) co_return;
  const QString name = nameField_->text().trimmed();
  if (name.isEmpty()) co_return;
  const QString unit = unitField_->text().trimmed();
  // The limits apply to the trimmed text, so spaces around a name do not count: 255 characters
  // pass, 256 do not. The check comes before the write, so nothing is sent for a text that is too
  // long.
  if (const std::optional<QString> tooLong =
          firstTooLongError(l10nOf(this), {{name, nameMaxLength}, {unit, unitMaxLength}})) {
    showToast(this, *tooLong, false);
    co_return;
  }
  // A text that yields no quantity falls back to the default here instead of stopping the save;
  // the same goes for the minimum.
  const StockQuantity initial = parseQuantityText(initialField_->text()).value_or(StockQuantity());
  const StockQuantity minimum = parseQuantityText(minimumField_->text()).value_or(StockQuantity());
  // Initial quantity first, then minimum. Both have the same type, so the compiler would not
  // notice a swap here, in the submit lambda or in sendNewIngredient.
  QCoro::Task<> write = submit_(name, unit, initial, minimum);
  const WriteOutcome outcome = co_await runWrite(std::move(write));
  if (outcome == WriteOutcome::done) closeWith(true);
}

QCoro::Task<> openAddIngredient(QWidget* context) {
  const QPointer<platform::ProviderContainer> container(platform::providerContainerOf(context));
  // Captures the container weakly and hands its arguments on by value, so the write needs neither
  // the page nor this function object once it has started.
  IngredientAddSubmit submit = [container](QString name, QString unit, StockQuantity initial, StockQuantity minimum) {
    return sendNewIngredient(container, name, unit, initial, minimum);
  };
  ModalBuilder builder = [submit](ModalRoute* route) { return buildAddIngredientDialog(route, submit); };
  // Waits for the dialog to close and drops its result, since the stock list is changed by the
  // write and not by the caller.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder));
  (void)co_await std::move(pending);
}

}  // namespace corvel
