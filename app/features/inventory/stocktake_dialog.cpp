/*
 * Lets the user enter a counted quantity and a note, shows how far the count is from the item's
 * current quantity, and sends it through a callback. openStocktake builds that callback around the
 * provider container and opens the dialog, so the dialog itself does not know where the count
 * goes. Each edit of the count runs countChanged, which refreshes the difference note and then the
 * Save button. Saving reads the fields again, checks them, and runs the write under the dialog's
 * key; a finished write closes the dialog.
 */
#include "app/features/inventory/stocktake_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/format_quantity.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/inventory_texts.h"
#include "app/features/inventory/quantity_field.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tone_note.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>
#include <cmath>

namespace corvel {
namespace {

const QString stocktakeTag = QStringLiteral("[inventory] ");

// Takes its arguments by value, so the coroutine owns them while it waits.
QCoro::Task<> sendStocktake(QPointer<platform::ProviderContainer> container, QString id, StockQuantity counted,
                            QString note, QString clientRequestId) {
  // The guarded pointer becomes null if the container is destroyed between opening the dialog and
  // saving.
  if (!container) co_return;
  co_await container->notifier(inventoryItemsProvider).recordStocktake(id, counted, note, clientRequestId);
}

QWidget* buildStocktakeDialog(ModalRoute* route, const InventoryItem& item, const StocktakeSubmit& submit) {
  return new StocktakeDialog(route, item, submit, route);
}

}  // namespace

// The sign is written by hand and the number is formatted from its absolute value, so a minus
// never appears twice: a difference of -2.5 gives U+2212 followed by the text for 2.5.
std::optional<QString> stocktakeDifferenceText(const AppLocalizations& l10n, double counted, const InventoryItem& item) {
  const double difference = quantityDifference(counted, item.currentQuantity);
  if (difference == 0) return std::nullopt;
  const QString sign = difference > 0 ? QStringLiteral("+") : QString(QChar(0x2212));
  return l10n.text(inventory_texts::difference) + QLatin1Char(' ') + sign + formatQuantity(std::abs(difference)) +
         QLatin1Char(' ') + item.unit + QStringLiteral(" · ") + l10n.text(inventory_texts::loggedAsStocktake);
}

StocktakeDialog::StocktakeDialog(ModalRoute* route, InventoryItem item, StocktakeSubmit submit, QWidget* parent)
    : StockFormDialog(route, parent), item_(std::move(item)), submit_(std::move(submit)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("stocktake-dialog"));
  setTitle(l10n.text(inventory_texts::stocktakeTitle) + QStringLiteral(" · ") + item_.name);

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 14);
  auto* system = new PlainLabel(l10n.text(inventory_texts::systemStock) + QStringLiteral(": ") +
                                    formatQuantity(item_.currentQuantity) + QLatin1Char(' ') + item_.unit,
                                appFont(13, 500), palette::mutedText, content);
  system->setObjectName(QStringLiteral("stocktake-system"));
  column->addWidget(system);
  countedField_ = makeQuantityField(
      l10n.text(inventory_texts::countedStock) + QStringLiteral(" (") + item_.unit + QLatin1Char(')'), content);
  countedField_->setObjectName(QStringLiteral("stocktake-counted"));
  countedField_->setAutofocus(true);
  connect(countedField_, &AppTextField::changed, this, [this] { countChanged(); });
  column->addWidget(countedField_);
  note_ = new ToneNote(ChipTone::success, QString(), content);
  note_->setObjectName(QStringLiteral("stocktake-difference"));
  column->addWidget(note_);
  noteField_ = new AppTextField(content);
  noteField_->setObjectName(QStringLiteral("stocktake-note"));
  noteField_->setLabel(l10n.text(inventory_texts::note));
  noteField_->setAccessibleName(l10n.text(inventory_texts::note));
  noteField_->setLiveCharLimit(noteMaxLength);
  column->addWidget(noteField_);
  setContent(content);

  // save_ has no value before this line, and busyChanged dereferences it, so the first
  // countChanged call must stay below.
  save_ = addCancelAndSave(l10n, QStringLiteral("stocktake"), [this] { platform::spawn(submitStocktake(), stocktakeTag); });
  // Sets the opening state: with an empty count the difference note is hidden and Save is
  // disabled.
  countChanged();
}

// Keeps the note in step with the typed count. Text that does not parse and a count equal to the
// system's both hide it, and its old text stays unseen until the next difference.
void StocktakeDialog::countChanged() {
  const std::optional<StockQuantity> counted = parseQuantityText(countedField_->text());
  const std::optional<QString> difference =
      counted ? stocktakeDifferenceText(l10nOf(this), counted->value(), item_) : std::nullopt;
  if (difference) {
    note_->setNote(counted->value() > item_.currentQuantity ? ChipTone::success : ChipTone::destructive, *difference);
  }
  note_->setVisible(difference.has_value());
  // The edit may have made the count valid or invalid, so Save is worked out again too.
  busyChanged();
}

// Save needs both an idle dialog and a count that parses: "1.2.3" keeps it disabled even when
// nothing is running.
void StocktakeDialog::busyChanged() {
  save_->setEnabled(!busy() && parseQuantityText(countedField_->text()).has_value());
}

QCoro::Task<> StocktakeDialog::submitStocktake() {
  // The method is public and can be called without the button, so it repeats the conditions that
  // Save's enabled state stands for.
  if (busy()) co_return;
  const std::optional<StockQuantity> counted = parseQuantityText(countedField_->text());
  if (!counted) co_return;
  const QString note = noteField_->text().trimmed();
  // The length is checked on the trimmed note, the same text that is sent, and before the key is
  // used, so a note that is too long starts no write.
  if (const std::optional<QString> tooLong = tooLongError(l10nOf(this), note, noteMaxLength)) {
    showToast(this, *tooLong, false);
    co_return;
  }
  // The lambda below captures these copies instead of the dialog, so sending reads none of the
  // dialog's fields.
  const StocktakeSubmit send = submit_;
  const StockQuantity quantity = *counted;
  QCoro::Task<> write =
      key_.runWithKey([send, quantity, note](QString clientRequestId) { return send(quantity, note, clientRequestId); });
  const WriteOutcome outcome = co_await runWrite(std::move(write));
  // Any other outcome leaves the dialog open with the typed count and note, ready for another try.
  if (outcome == WriteOutcome::done) closeWith(true);
}

// Completes when the dialog's result arrives and discards that result. The callback holds the
// container through a guarded pointer, so an open dialog does not keep it alive.
QCoro::Task<> openStocktake(QWidget* context, InventoryItem item) {
  const QPointer<platform::ProviderContainer> container(platform::providerContainerOf(context));
  const QString id = item.id;
  StocktakeSubmit submit = [container, id](StockQuantity counted, QString note, QString key) {
    return sendStocktake(container, id, counted, note, key);
  };
  ModalBuilder builder = [item, submit](ModalRoute* route) { return buildStocktakeDialog(route, item, submit); };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder));
  (void)co_await std::move(pending);
}

}  // namespace corvel
