/*
 * Edits an ingredient's name, unit and minimum, and serves as the way into its stocktake and its
 * deletion. Save writes the edits and closes without a value; the two links first save pending
 * edits, then close with an action name. openIngredientEditor waits for that name, lets the stock
 * list settle, takes the fresh item from it and opens the next dialog. Several steps wait, and
 * dialog, page or container may vanish meanwhile, so they are held in QPointers and tested again
 * after waiting.
 */
#include "app/features/inventory/inventory_item_edit_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/delete_inventory_item_dialog.h"
#include "app/features/inventory/format_quantity.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/quantity_field.h"
#include "app/features/inventory/stocktake_dialog.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_link_button.h"
#include "app/ui/too_long_error.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

const QString ingredientEditorTag = QStringLiteral("[inventory] ");
// The values the dialog closes with. openIngredientEditor compares against these same constants to
// choose the next dialog.
const QString editorStocktake = QStringLiteral("stocktake");
const QString editorDelete = QStringLiteral("delete");

// Copies of all arguments live in the coroutine's frame while the write runs; with the container
// gone it ends without writing.
QCoro::Task<> sendIngredientEdits(QPointer<platform::ProviderContainer> container, QString id, QString name,
                                  QString unit, StockQuantity minimum) {
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).editInventoryItem(id, name, unit, minimum);
}

QWidget* buildIngredientEditor(ModalRoute* route, const InventoryItem& item, const IngredientEditSubmit& submit) {
  return new InventoryItemEditDialog(route, item, submit, route);
}

// The item of that id in the current list, else the one given.
InventoryItem reloadedIngredient(platform::ProviderContainer* container, const InventoryItem& item) {
  // Each way of not finding the item, be it no container, no list or no matching id, returns the
  // item given, so the caller always has one to show.
  if (!container) return item;
  const platform::AsyncValue<QList<InventoryItem>> current = container->read(inventoryItemsProvider);
  if (!current.hasValue()) return item;
  for (const InventoryItem& candidate : current.value()) {
    if (candidate.id == item.id) return candidate;
  }
  return item;
}

}  // namespace

InventoryItemEditDialog::InventoryItemEditDialog(ModalRoute* route, InventoryItem item, IngredientEditSubmit submit,
                                                 QWidget* parent)
    : StockFormDialog(route, parent), item_(std::move(item)), submit_(std::move(submit)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("ingredient-edit-dialog"));
  setTitle(l10n.text(inventory_texts::editTitle));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 14);
  nameField_ = new AppTextField(content);
  nameField_->setObjectName(QStringLiteral("ingredient-name"));
  nameField_->setLabel(l10n.text(inventory_texts::ingredientName));
  nameField_->setAccessibleName(l10n.text(inventory_texts::ingredientName));
  nameField_->setLiveCharLimit(nameMaxLength);
  nameField_->setAutofocus(true);
  // The fields are filled from item_, since the parameter item has been moved from.
  nameField_->setText(item_.name);
  column->addWidget(nameField_);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  unitField_ = new AppTextField(content);
  unitField_->setObjectName(QStringLiteral("ingredient-unit"));
  unitField_->setLabel(l10n.text(inventory_texts::unit));
  unitField_->setAccessibleName(l10n.text(inventory_texts::unit));
  unitField_->setLiveCharLimit(unitMaxLength);
  unitField_->setText(item_.unit);
  row->addWidget(unitField_, 1, Qt::AlignTop);
  minimumField_ = makeQuantityField(l10n.text(inventory_texts::minimumStock), content);
  minimumField_->setObjectName(QStringLiteral("ingredient-minimum"));
  // ingredientHasChanges parses this text and compares it with the stored minimum, so an untouched
  // field has to read back as the same number. A minimum of 2.0 is shown as 2.
  minimumField_->setText(formatQuantity(item_.minQuantity));
  row->addWidget(minimumField_, 1, Qt::AlignTop);
  column->addLayout(row);
  // Typing in a field clears its error.
  for (AppTextField* field : {nameField_, unitField_, minimumField_}) {
    // The field is its own connection context, so the connection ends with it and the captured
    // pointer cannot outlive it.
    connect(field, &AppTextField::changed, field, [field] { field->setErrorText(std::nullopt); });
  }

  auto* divider = new QFrame(content);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  QPalette lines = divider->palette();
  // A plain QFrame line is drawn in the WindowText colour, so the palette is what colours the
  // divider.
  lines.setColor(QPalette::WindowText, QColor::fromRgb(palette::outline));
  divider->setPalette(lines);
  column->addWidget(divider);
  auto* links = new QHBoxLayout;
  links->setContentsMargins(0, 0, 0, 0);
  stocktakeLink_ = new TextLinkButton(l10n.text(inventory_texts::stocktakeTitle) + QStringLiteral("…"), content);
  stocktakeLink_->setObjectName(QStringLiteral("ingredient-stocktake-link"));
  connect(stocktakeLink_, &QPushButton::clicked, this,
          [this] { platform::spawn(leaveEditorFor(editorStocktake), ingredientEditorTag); });
  deleteLink_ = new TextLinkButton(l10n.text(inventory_texts::deleteIngredient) + QStringLiteral("…"), content);
  deleteLink_->setObjectName(QStringLiteral("ingredient-delete-link"));
  deleteLink_->setColors({QColor::fromRgb(palette::dangerText), QColor::fromRgb(palette::danger),
                          QColor::fromRgb(palette::disabledText)});
  connect(deleteLink_, &QPushButton::clicked, this,
          [this] { platform::spawn(leaveEditorFor(editorDelete), ingredientEditorTag); });
  links->addWidget(stocktakeLink_);
  links->addStretch(1);
  links->addWidget(deleteLink_);
  column->addLayout(links);
  setContent(content);

  // Assigned last. busyChanged uses save_ and both links without a check, so all three must exist
  // before the first write starts.
  save_ = addCancelAndSave(l10n, QStringLiteral("ingredient-edit"), [this] { platform::spawn(saveAndClose(), ingredientEditorTag); });
}

// The links are blocked along with Save because they can start a write of their own.
void InventoryItemEditDialog::busyChanged() {
  save_->setEnabled(!busy());
  stocktakeLink_->setEnabled(!busy());
  deleteLink_->setEnabled(!busy());
}

// A minimum that cannot be parsed counts as a change. A link then goes through the save, whose
// check shows the error, instead of silently dropping what was typed.
bool InventoryItemEditDialog::ingredientHasChanges() const {
  const std::optional<StockQuantity> minimum = parseQuantityText(minimumField_->text());
  return nameField_->text().trimmed() != item_.name || unitField_->text().trimmed() != item_.unit || !minimum ||
         minimum->value() != item_.minQuantity;
}

// All three fields are judged before the result is combined, so one attempt marks every wrong
// field and clears the error of every right one.
bool InventoryItemEditDialog::showIngredientFieldErrors() {
  const AppLocalizations& l10n = l10nOf(this);
  const bool nameOk = !nameField_->text().trimmed().isEmpty();
  const bool unitOk = !unitField_->text().trimmed().isEmpty();
  const std::optional<StockQuantity> minimum = parseQuantityText(minimumField_->text());
  // 0 is accepted, as it stands for no threshold; an empty or unreadable text is not, unlike in
  // the add dialog.
  const bool minimumOk = minimum && minimum->value() >= 0;
  nameField_->setErrorText(nameOk ? std::nullopt : std::optional(l10n.text(inventory_texts::nameError)));
  unitField_->setErrorText(unitOk ? std::nullopt : std::optional(l10n.text(inventory_texts::unitError)));
  minimumField_->setErrorText(minimumOk ? std::nullopt : std::optional(l10n.text(inventory_texts::minimumError)));
  return nameOk && unitOk && minimumOk;
}

// True only when the write is done. Being busy, a field error, a text that is too long and a
// failed write all give false, and both callers then leave the dialog open.
QCoro::Task<bool> InventoryItemEditDialog::saveIngredientEdits() {
  if (busy()) co_return false;
  if (!showIngredientFieldErrors()) co_return false;
  const QString name = nameField_->text().trimmed();
  const QString unit = unitField_->text().trimmed();
  // Dereferenced without a test because the field check above has just parsed the same text, with
  // no suspension in between.
  const StockQuantity minimum = *parseQuantityText(minimumField_->text());
  if (const std::optional<QString> tooLong =
          firstTooLongError(l10nOf(this), {{name, nameMaxLength}, {unit, unitMaxLength}})) {
    showToast(this, *tooLong, false);
    co_return false;
  }
  QCoro::Task<> write = submit_(name, unit, minimum);
  const WriteOutcome outcome = co_await runWrite(std::move(write));
  co_return outcome == WriteOutcome::done;
}

QCoro::Task<> InventoryItemEditDialog::saveAndClose() {
  // The dialog can be destroyed while the save is awaited, so self is tested before any member is
  // used again.
  const QPointer<InventoryItemEditDialog> self(this);
  const bool saved = co_await saveIngredientEdits();
  // Closing without a value tells openIngredientEditor that no further dialog is wanted.
  if (self && saved) closeWithoutValue();
}

// Takes the action by value, because it is needed after the await, when a caller's string could be
// gone.
QCoro::Task<> InventoryItemEditDialog::leaveEditorFor(QString action) {
  if (busy()) co_return;
  const QPointer<InventoryItemEditDialog> self(this);
  // Without changes nothing is written and the dialog closes at once. With changes a failed save
  // keeps it open, so the edits are not lost on the way to the next dialog.
  if (ingredientHasChanges()) {
    const bool saved = co_await saveIngredientEdits();
    if (!self || !saved) co_return;
  }
  closeWith(action);
}

QCoro::Task<> openIngredientEditor(QWidget* context, InventoryItem item) {
  const QPointer<QWidget> page(context);
  const QPointer<platform::ProviderContainer> container(platform::providerContainerOf(context));
  const QString id = item.id;
  // Binds the id here, so the dialog passes on only the edited fields and cannot write to another
  // item.
  IngredientEditSubmit submit = [container, id](QString name, QString unit, StockQuantity minimum) {
    return sendIngredientEdits(container, id, name, unit, minimum);
  };
  ModalBuilder builder = [item, submit](ModalRoute* route) { return buildIngredientEditor(route, item, submit); };
  QCoro::Task<std::optional<QString>> pending = showAppDialog<QString>(context, std::move(builder));
  const std::optional<QString> action = co_await std::move(pending);
  // Stops when no link was chosen, or when the page is gone or hidden within its window.
  // isVisibleTo leaves the window's own state out, so a hidden window alone does not stop it.
  if (!action || !page || !page->isVisibleTo(page->window())) co_return;
  if (container) {
    // The save's own reload may have been overtaken by the stock group's refresh: the item is
    // taken from the list that refresh brings.
    QCoro::Task<QList<InventoryItem>> settled = container->future(inventoryItemsProvider);
    // Only the waiting matters here, as the list is read again below. A failure must not end this
    // coroutine, or the chosen dialog would never open.
    try {
      (void)co_await std::move(settled);
    } catch (...) {
      // A failed list keeps the item as it was shown.
    }
    // Tested a second time because the user may have left the page while the list was loading.
    if (!page || !page->isVisibleTo(page->window())) co_return;
  }
  // After a rename from Rice to Brown rice, the next dialog thus names the item Brown rice if the
  // list has it so.
  const InventoryItem current = reloadedIngredient(container, item);
  if (*action == editorStocktake) {
    QCoro::Task<> next = openStocktake(page, current);
    co_await std::move(next);
  } else if (*action == editorDelete) {
    QCoro::Task<> next = confirmDeleteIngredient(page, current);
    co_await std::move(next);
  }
}

}  // namespace corvel
