/*
 * Asks before an ingredient is deleted and carries the delete out from within the dialog.
 * confirmDeleteIngredient binds the provider container and the item's id into a submit function
 * and opens the dialog with it; the confirm button runs that function through the base class's
 * runWrite, and the dialog closes itself only when the write is done. The dialog itself never
 * touches the provider, so it can be given another submit function.
 */
#include "app/features/inventory/delete_inventory_item_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tone_note.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

const QString deleteIngredientTag = QStringLiteral("[inventory] ");

// The parameters are taken by value because the coroutine's frame must own them across its
// suspension. If the container is already gone, the task ends without sending anything.
QCoro::Task<> sendIngredientDelete(QPointer<platform::ProviderContainer> container, QString id) {
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).removeInventoryItem(id);
}

QWidget* buildDeleteIngredientDialog(ModalRoute* route, const InventoryItem& item,
                                     const IngredientDeleteSubmit& submit) {
  return new DeleteInventoryItemDialog(route, item, submit, route);
}

}  // namespace

QString deleteIngredientText(const AppLocalizations& l10n, const QString& name) {
  return l10n.text(inventory_texts::quoteOpen) + name + l10n.text(inventory_texts::quoteClose) +
         l10n.text(inventory_texts::deleteBody);
}

DeleteInventoryItemDialog::DeleteInventoryItemDialog(ModalRoute* route, InventoryItem item,
                                                     IngredientDeleteSubmit submit, QWidget* parent)
    : StockFormDialog(route, parent), item_(std::move(item)), submit_(std::move(submit)) {
  // The texts are looked up through the parent, or through the route when no parent was given.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("delete-ingredient-dialog"));

  auto* title = new QWidget(this);
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(8);
  auto* icon = new IconView(QStringLiteral("warning_amber"), 22, QColor::fromRgb(palette::dangerText), title);
  titleRow->addWidget(icon, 0, Qt::AlignVCenter);
  auto* titleText = new PlainLabel(l10n.text(inventory_texts::deleteTitle), appFont(19, 700), palette::text, title);
  titleText->setObjectName(QStringLiteral("delete-ingredient-title"));
  titleRow->addWidget(titleText, 1);
  setTitleWidget(title);

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 12);
  // Reads item_ and not the parameter item, which has been moved from by now.
  auto* body = new PlainLabel(deleteIngredientText(l10n, item_.name), appFont(14, 500), palette::text, content);
  body->setObjectName(QStringLiteral("delete-ingredient-text"));
  body->setWordWrap(true);
  column->addWidget(body);
  auto* note = new ToneNote(ChipTone::warning, l10n.text(inventory_texts::deleteBlocked), content);
  note->setObjectName(QStringLiteral("delete-ingredient-note"));
  column->addWidget(note);
  setContent(content);

  auto* cancel = new SecondaryButton(l10n.text(inventory_texts::cancel));
  cancel->setObjectName(QStringLiteral("delete-ingredient-cancel"));
  cancel->setOnPressed([this] { closeWithoutValue(); });
  delete_ = new PrimaryButton(l10n.text(inventory_texts::deleteIngredient));
  delete_->setObjectName(QStringLiteral("delete-ingredient-confirm"));
  delete_->setBackground(QColor::fromRgb(palette::dangerText));
  // The press handler cannot await, so the task is spawned on its own, with the tag to go with it.
  delete_->setOnPressed([this] { platform::spawn(submitIngredientDelete(), deleteIngredientTag); });
  setActions({cancel, delete_});
  setPrimaryAction(delete_);
}

QString DeleteInventoryItemDialog::failureText(std::exception_ptr failure) const {
  // An exception_ptr can be examined only by throwing it again, so the type is picked out by the
  // catch clauses.
  try {
    std::rethrow_exception(failure);
  } catch (const platform::http::HttpError& error) {
    // Another HTTP status falls out of the try block and, like any other exception, gets the base
    // class's text.
    if (error.status() == 409) return l10nOf(this).text(inventory_texts::deleteInUse);
  } catch (...) {
  }
  return StockFormDialog::failureText(failure);
}

QCoro::Task<> DeleteInventoryItemDialog::submitIngredientDelete() {
  // A second press while a write is running must not send a second delete.
  if (busy()) co_return;
  QCoro::Task<> write = submit_();
  const WriteOutcome outcome = co_await runWrite(std::move(write));
  // With any other outcome the dialog is left as it is, so the user can try again or cancel.
  if (outcome == WriteOutcome::done) closeWith(true);
}

QCoro::Task<> confirmDeleteIngredient(QWidget* context, InventoryItem item) {
  // Looked up before the dialog opens and held weakly: the submit function may run much later and
  // must not keep a dangling pointer.
  const QPointer<platform::ProviderContainer> container(platform::providerContainerOf(context));
  const QString id = item.id;
  // The lambda is no coroutine itself. It passes copies to one, so a running delete does not
  // depend on the lambda's captures staying alive.
  IngredientDeleteSubmit submit = [container, id] { return sendIngredientDelete(container, id); };
  ModalBuilder builder = [item, submit](ModalRoute* route) {
    return buildDeleteIngredientDialog(route, item, submit);
  };
  // The dialog's result is dropped; the caller learns only that the dialog has closed.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder));
  (void)co_await std::move(pending);
}

}  // namespace corvel
