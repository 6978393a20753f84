/*
 * Runs the dialog that adds one line to the recipe of a dish or an option. What differs between
 * the two comes in from the show functions at the end: the forOption flag, a function that lists
 * the items already declared, and a function that sends the line. Changes of input or of watched
 * data go through updateView, which refreshes itemIds_ and declaredIds_ and derives the widgets'
 * state from them. saveLine sends the line, closes the route on success, and on failure makes the
 * dialog usable again and shows the error.
 */
#include "app/features/menu/recipe_line_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/inventory/inventory_items_provider.h"
#include "app/features/inventory/quantity_field.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/recipe_amount_text.h"
#include "app/features/menu/recipe_controller.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QVBoxLayout>

namespace corvel {
namespace {

const QString recipeLineTag = QStringLiteral("[menu] ");
const QString absoluteMode = QStringLiteral("ABSOLUTE");
const QString percentMode = QStringLiteral("PERCENT");

PlainLabel* noteLabel(const QString& text, qreal size, QRgb color, const QString& key, QWidget* parent) {
  auto* label = new PlainLabel(text, appFont(size, 500), color, parent);
  label->setObjectName(key);
  return label;
}

}  // namespace

// The widgets are built once and later only shown, hidden or relabelled. updateView uses nearly
// all of them, so it may run only at the very end.
RecipeLineDialog::RecipeLineDialog(ModalRoute* route, bool forOption, DeclaredItems declared, RecipeLineSave save,
                                   QWidget* parent)
    : AppDialog(parent),
      route_(route),
      forOption_(forOption),
      declared_(std::move(declared)),
      write_(std::move(save)),
      consumer_(this, [this] { updateView(); }) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("recipe-line-dialog"));
  setConstraints(maxWidth);
  setTitle(l10n.text(menu_texts::addIngredient));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content);
  // The mode picker is created only for an option. Code that serves dishes too must read mode_ and
  // not the picker.
  if (forOption_) {
    modePicker_ = new AppDropdown<QString>(content);
    modePicker_->setObjectName(QStringLiteral("recipe-line-mode"));
    modePicker_->setLabel(l10n.text(menu_texts::howItIsCounted));
    modePicker_->setAccessibleName(l10n.text(menu_texts::howItIsCounted));
    modePicker_->setItems({{absoluteMode, l10n.text(menu_texts::fixedQuantity)},
                           {percentMode, l10n.text(menu_texts::percentOfDishRecipe)}});
    modePicker_->setValue(mode_);
    modePicker_->setOnChanged([this](const QString& mode) {
      mode_ = mode;
      updateView();
    });
    column->addWidget(modePicker_);
    column->addSpacing(12);
  }

  // Loader, error, picker and empty note share one parent, so percent mode can hide them all with
  // a single call.
  ingredientBlock_ = new QWidget(content);
  QVBoxLayout* block = makeColumn(ingredientBlock_);
  stockLoading_ = new CenteredLoader(8, ingredientBlock_);
  stockLoading_->setObjectName(QStringLiteral("recipe-line-stock-loading"));
  block->addWidget(stockLoading_);
  stockError_ = noteLabel(l10n.text(menu_texts::inventoryUnreadable), 13, palette::dangerText,
                          QStringLiteral("recipe-line-stock-error"), ingredientBlock_);
  block->addWidget(stockError_);
  itemPicker_ = new AppDropdown<QString>(ingredientBlock_);
  itemPicker_->setObjectName(QStringLiteral("recipe-line-ingredient"));
  itemPicker_->setLabel(l10n.text(menu_texts::ingredient));
  itemPicker_->setAccessibleName(l10n.text(menu_texts::ingredient));
  // chosenItemId_ records only what the user picked; the item used without a pick is worked out in
  // effectiveItemId.
  itemPicker_->setOnChanged([this](const QString& id) {
    chosenItemId_ = id;
    updateView();
  });
  block->addWidget(itemPicker_);
  stockEmpty_ = noteLabel(l10n.text(menu_texts::noStockItems), 13, palette::mutedText,
                          QStringLiteral("recipe-line-stock-empty"), ingredientBlock_);
  block->addWidget(stockEmpty_);
  block->addSpacing(12);
  column->addWidget(ingredientBlock_);

  quantity_ = makeQuantityField(l10n.text(menu_texts::quantityPerServing), content);
  quantity_->setObjectName(QStringLiteral("recipe-line-quantity"));
  // The text is set before the signals are connected; otherwise it could trigger updateView while
  // the notes and buttons below do not exist yet.
  quantity_->setText(QStringLiteral("1"));
  connect(quantity_, &AppTextField::changed, this, [this] { updateView(); });
  // Submitting the field takes the same path as the save button. A disabled button does not stop
  // this signal, which is why saveLine checks the conditions itself.
  connect(quantity_, &AppTextField::submitted, this,
          [this] { platform::spawn(saveLine(), recipeLineTag); });
  column->addWidget(quantity_);
  replacesNote_ = noteLabel(l10n.text(menu_texts::replacesNote), 12, palette::warning,
                            QStringLiteral("recipe-line-replaces-note"), content);
  replacesNote_->setContentsMargins(0, 8, 0, 0);
  column->addWidget(replacesNote_);
  percentNote_ = noteLabel(l10n.text(menu_texts::percentNote), 12, palette::mutedText,
                           QStringLiteral("recipe-line-percent-note"), content);
  percentNote_->setContentsMargins(0, 8, 0, 0);
  column->addWidget(percentNote_);
  setContent(content);

  cancel_ = new SecondaryButton(l10n.text(menu_texts::cancel));
  cancel_->setObjectName(QStringLiteral("recipe-line-cancel"));
  // The dialog cannot be cancelled from here while a save is running. route_ is checked because it
  // may be null.
  cancel_->setOnPressed([this] {
    if (!saving_ && route_) route_->dismiss();
  });
  save_ = new PrimaryButton(l10n.text(menu_texts::save));
  save_->setObjectName(QStringLiteral("recipe-line-save"));
  save_->setOnPressed([this] { platform::spawn(saveLine(), recipeLineTag); });
  setActions({cancel_, save_});
  setPrimaryAction(save_);
  updateView();
}

// A pick counts only while the stock still lists it, otherwise the first item is used. With "b"
// picked and a stock of "a" and "c" the result is "a"; with no stock there is none. The pick is
// not cleared, so it counts again if "b" returns.
std::optional<QString> RecipeLineDialog::effectiveItemId() const {
  if (chosenItemId_ && itemIds_.contains(*chosenItemId_)) return chosenItemId_;
  if (!itemIds_.isEmpty()) return itemIds_.first();
  return std::nullopt;
}

// Text that cannot be parsed gives a default quantity, the zero that canSave refuses.
StockQuantity RecipeLineDialog::quantity() const {
  return parseQuantityText(quantity_->text()).value_or(StockQuantity());
}

bool RecipeLineDialog::alreadyDeclared() const {
  const std::optional<QString> item = effectiveItemId();
  return item && declaredIds_.contains(*item);
}

bool RecipeLineDialog::canSave() const {
  // Written as "not greater than zero" so that a NaN, which fails every comparison, is refused
  // along with zero and negative amounts.
  if (!(quantity().value() > 0)) return false;
  return isPercent() || effectiveItemId().has_value();
}

// The order matters: itemIds_ and declaredIds_ are refreshed first, because effectiveItemId,
// alreadyDeclared and canSave read them further down.
void RecipeLineDialog::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<QList<InventoryItem>> stock = consumer_.watch(inventoryItemsProvider);
  // A value is used whenever there is one, so a list kept during a reload or after a failed one
  // can still be picked from.
  const QList<InventoryItem> items = stock.hasValue() ? stock.value() : QList<InventoryItem>{};
  itemIds_.clear();
  QList<AppDropdown<QString>::Item> entries;
  for (const InventoryItem& item : items) {
    itemIds_.append(item.id);
    entries.append({item.id, item.name + QStringLiteral(" (") + item.unit + QLatin1Char(')')});
  }
  // The function gets this dialog's consumer, so a change in the recipe also updates the dialog.
  declaredIds_ = declared_ ? declared_(consumer_) : QStringList{};

  const bool percent = isPercent();
  ingredientBlock_->setVisible(!percent);
  // Exactly one of the four parts is set visible: the loader without value or error, the error
  // text with an error and no value, and otherwise the picker or the empty note, depending on the
  // items.
  const bool loading = !stock.hasValue() && !stock.hasError();
  const bool failed = !loading && stock.hasError() && !stock.hasValue();
  stockLoading_->setVisible(loading);
  stockError_->setVisible(failed);
  itemPicker_->setVisible(!loading && !failed && !items.isEmpty());
  stockEmpty_->setVisible(!loading && !failed && items.isEmpty());
  // The entries go in before the value, so the value names an item that the picker already has.
  itemPicker_->setItems(entries);
  itemPicker_->setValue(effectiveItemId());

  const QString quantityLabel = l10n.text(percent ? menu_texts::percentage : menu_texts::quantityPerServing);
  quantity_->setLabel(quantityLabel);
  quantity_->setAccessibleName(quantityLabel);
  // The note appears when the item in effect is already declared, whether it was picked or is just
  // the first of the stock.
  replacesNote_->setVisible(!percent && alreadyDeclared());
  percentNote_->setVisible(percent);
  setBusy(saving_);
  save_->setEnabled(!saving_ && canSave());
  cancel_->setEnabled(!saving_);
}

// Does nothing while another save runs or the input is incomplete. Mode, item, amount and the
// write function are copied before the wait, so later changes to the dialog do not affect the
// request.
QCoro::Task<> RecipeLineDialog::saveLine() {
  if (saving_ || !canSave()) co_return;
  const QPointer<RecipeLineDialog> self(this);
  const QString mode = forOption_ ? mode_ : absoluteMode;
  // A percent line is sent with an empty item id, even if an item was picked before the mode was
  // changed.
  const QString itemId = isPercent() ? QString() : effectiveItemId().value_or(QString());
  const StockQuantity amount = quantity();
  const RecipeLineSave write = write_;
  // Set before the request starts, so a second press or submit returns at the check above.
  saving_ = true;
  updateView();
  QCoro::Task<> saving = write(mode, itemId, amount);
  const auto attempted = co_await platform::attempt(std::move(saving));
  const std::exception_ptr failure = attempted.failure();
  // The dialog itself is checked first, since route_ is one of its members and cannot be read once
  // it is deleted.
  if (!self) co_return;
  // A route already on its way out is not popped a second time, and a failure is no longer shown.
  if (route_ && route_->isClosing()) co_return;
  if (!failure) {
    // Held until the dialog has gone, so a second press finds it still saving.
    if (route_) route_->pop(true);
    co_return;
  }
  // The fields keep their input, so the user can correct it or try again.
  saving_ = false;
  updateView();
  showToast(this, errorMessage(failure, l10nOf(this)), false);
}

namespace {

QCoro::Task<> saveDishLineThrough(QPointer<platform::ProviderContainer> container, QString dishId, QString itemId,
                                  StockQuantity quantity) {
  if (!container) co_return;
  // The shared pointer keeps this controller alive through the wait, even if the provider builds
  // another.
  const std::shared_ptr<RecipeController> controller = container->read(recipeControllerProvider);
  co_await controller->saveDishLine(dishId, itemId, quantity);
}

QCoro::Task<> saveOptionLineThrough(QPointer<platform::ProviderContainer> container, QString optionId, QString mode,
                                    QString itemId, StockQuantity quantity) {
  if (!container) co_return;
  const std::shared_ptr<RecipeController> controller = container->read(recipeControllerProvider);
  co_await controller->saveOptionLine(optionId, mode, itemId, quantity);
}

QStringList declaredInDish(platform::Consumer& consumer, const QString& dishId) {
  const platform::AsyncValue<QList<DishRecipeLine>> lines = consumer.watch(dishRecipeProvider(dishId));
  QStringList ids;
  // Until the recipe has a value nothing counts as declared, so the replacement note stays hidden.
  if (!lines.hasValue()) return ids;
  for (const DishRecipeLine& line : lines.value()) ids.append(line.inventoryItemId);
  return ids;
}

// Percent lines are left out because they belong to no stock item: an absolute line for "a" and a
// percent line give just "a".
QStringList declaredInOption(platform::Consumer& consumer, const QString& optionId) {
  const platform::AsyncValue<QList<OptionRecipeLine>> lines = consumer.watch(optionRecipeProvider(optionId));
  QStringList ids;
  if (!lines.hasValue()) return ids;
  for (const OptionRecipeLine& line : lines.value()) {
    if (!isPercentLine(line)) ids.append(line.inventoryItemId);
  }
  return ids;
}

QWidget* buildRecipeLineDialog(ModalRoute* route, bool forOption, const DeclaredItems& declared,
                               const RecipeLineSave& save) {
  return new RecipeLineDialog(route, forOption, declared, save, route);
}

QCoro::Task<> showRecipeLineDialog(QWidget* context, bool forOption, DeclaredItems declared, RecipeLineSave save) {
  // The builder owns copies of both functions, so it does not depend on this coroutine's
  // parameters.
  ModalBuilder builder = [forOption, declared, save](ModalRoute* route) {
    return buildRecipeLineDialog(route, forOption, declared, save);
  };
  // The result is ignored; a saved line shows up through the refreshed recipe, not through this
  // value.
  QCoro::Task<std::optional<bool>> closed = showAppDialog<bool>(context, std::move(builder));
  co_await std::move(closed);
}

}  // namespace

// The container is looked up now, while the context is at hand, and kept as a guarded pointer
// because the save happens later.
QCoro::Task<> showAddDishRecipeLineDialog(QWidget* context, QString dishId) {
  const QPointer<platform::ProviderContainer> container(context ? platform::providerContainerOf(context) : nullptr);
  DeclaredItems declared = [dishId](platform::Consumer& consumer) { return declaredInDish(consumer, dishId); };
  // The mode is dropped, as a dish line has none. The lambda is not a coroutine itself: it passes
  // its captures by value to a free coroutine, so the running task does not depend on the lambda's
  // lifetime.
  RecipeLineSave save = [container, dishId](QString, QString itemId, StockQuantity quantity) {
    return saveDishLineThrough(container, dishId, std::move(itemId), quantity);
  };
  co_await showRecipeLineDialog(context, false, std::move(declared), std::move(save));
}

// Differs from the dish version in offering the mode picker and passing the chosen mode on. Only
// the option's id is captured, since neither function needs the rest.
QCoro::Task<> showAddOptionRecipeLineDialog(QWidget* context, MenuOption option) {
  const QPointer<platform::ProviderContainer> container(context ? platform::providerContainerOf(context) : nullptr);
  const QString optionId = option.id;
  DeclaredItems declared = [optionId](platform::Consumer& consumer) { return declaredInOption(consumer, optionId); };
  RecipeLineSave save = [container, optionId](QString mode, QString itemId, StockQuantity quantity) {
    return saveOptionLineThrough(container, optionId, std::move(mode), std::move(itemId), quantity);
  };
  co_await showRecipeLineDialog(context, true, std::move(declared), std::move(save));
}

}  // namespace corvel
