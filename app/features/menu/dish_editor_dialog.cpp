/*
 * Shows a form for a new or an existing dish and turns it into a DishDraft, which a supplied
 * DishSave function writes. openDishEditor() opens the sheet, and buildDishEditor() chooses
 * between adding and editing; both go through dishesProvider in the container found at opening.
 * The photo, category and on-sale values are kept in members by their callbacks, while the text
 * fields are read only when saving. Changes to the upload state, the category or the category list
 * end in updateSaveButton(), and saveDish() checks the same conditions again.
 */
#include "app/features/menu/dish_editor_dialog.h"

#include "app/auth/session_state.h"
#include "app/core/config/state_error.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/dish_option_groups_panel.h"
#include "app/features/menu/dish_texts.h"
#include "app/features/menu/labeled_switch_row.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_section_header.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/open_dish_recipe_sheet.h"
#include "app/features/menu/parse_price_text.h"
#include "app/features/menu/price_limit_error.h"
#include "app/features/menu/store_image_field.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "app/ui/too_long_error.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>

namespace corvel {
namespace {

const QString dishEditorTag = QStringLiteral("[menu] ");

MenuEditorFrame::Options dishEditorOptions(const AppLocalizations& l10n, bool wide, bool adding) {
  MenuEditorFrame::Options options;
  options.wide = wide;
  options.title = l10n.text(adding ? dish_texts::addDish : dish_texts::editDish);
  options.saveLabel = l10n.text(menu_texts::save);
  options.cancelLabel = l10n.text(menu_texts::cancel);
  options.maxWidth = DishEditorDialog::maxWidth;
  return options;
}

// The store of the signed-in staff member; empty when there is none.
QString currentStoreIdOf(platform::Consumer& consumer) {
  // hasStore() has to be asked first, because both the staff member and the store id are
  // dereferenced after it.
  const CurrentStaff current = consumer.read(currentStaffProvider);
  return current.hasStore() ? *current.staff->storeId : QString();
}

bool holdsCategory(const QList<MenuCategory>& categories, const QString& categoryId) {
  for (const MenuCategory& category : categories) {
    if (category.id == categoryId) return true;
  }
  return false;
}

// The editor is held weakly and checked before use, since it serves as the context the recipe
// sheet opens from.
QCoro::Task<> openRecipeFromEditor(QPointer<QWidget> editor, Dish dish) {
  if (!editor) co_return;
  QCoro::Task<> sheet = openDishRecipeSheet(editor, std::move(dish));
  co_await std::move(sheet);
}

}  // namespace

// A running upload blocks every save. A new dish also needs a loaded category list and a chosen
// category, while an existing dish can be saved even when the list is still loading or has failed.
bool dishSaveEnabled(bool uploading, bool saved, bool categoriesLoaded, const QString& categoryId) {
  if (uploading) return false;
  return saved || (categoriesLoaded && !categoryId.isEmpty());
}

// With A and B loaded, "B" stays "B", while an empty or unknown id becomes "A". A list that is
// empty or not loaded leaves the id as it was.
QString preselectedCategoryId(const QString& categoryId, const platform::AsyncValue<QList<MenuCategory>>& categories) {
  if (!categories.hasValue()) return categoryId;
  const QList<MenuCategory>& loaded = categories.value();
  if (loaded.isEmpty() || holdsCategory(loaded, categoryId)) return categoryId;
  return loaded.first().id;
}

DishEditorDialog::DishEditorDialog(ModalRoute* route, bool wide, std::optional<Dish> dish, DishSave save,
                                   QWidget* parent)
    : MenuEditorFrame(route,
                      [&] {
                        // The base class is built before the members, so this reads the parameter
                        // dish, which is moved into dish_ only afterwards, and takes the language
                        // from the parent or the route, not from the unfinished editor.
                        MenuEditorFrame::Options options =
                            dishEditorOptions(l10nOf(parent ? parent : route), wide, !dish.has_value());
                        // Only stored at this point: saveDish() uses members that do not exist
                        // until construction has gone further.
                        options.save = [this] { platform::spawn(saveDish(), dishEditorTag); };
                        return options;
                      }(),
                      parent),
      dish_(std::move(dish)),
      write_(std::move(save)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("dish-editor"));
  // Narrow, the editor passes through a sheet that is not yet in the window before it shows: with
  // its language held, that passage sends no language change to fields that look up their texts.
  setLocale(locale());
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  if (dish_) {
    imageUrl_ = dish_->imageUrl;
    categoryId_ = dish_->categoryId;
    onSale_ = dish_->isActive();
  }
  // Read once: a list that loads later selects nothing by itself.
  categoryId_ = preselectedCategoryId(categoryId_, consumer_.read(menuCategoriesProvider));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 12);

  top_ = new QWidget(content);
  top_->setObjectName(QStringLiteral("dish-editor-top"));
  topLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, top_);
  topLayout_->setContentsMargins(0, 0, 0, 0);
  topLayout_->setSpacing(16);
  StoreImageField::Inputs inputs;
  inputs.value = imageUrl_;
  // The save button is not updated here because the photo plays no part in canSave().
  inputs.onChanged = [this](QString url) { imageUrl_ = std::move(url); };
  // Saving waits for the upload to end; otherwise the draft could be taken with the previous image
  // address.
  inputs.onBusyChanged = [this](bool busy) {
    uploading_ = busy;
    updateSaveButton();
  };
  inputs.storeId = currentStoreIdOf(consumer_);
  inputs.kind = StoreImageKind::menu;
  inputs.label = l10n.text(dish_texts::changePhoto);
  inputs.maxSide = photoMaxSide;
  inputs.aspectRatio = 1;
  photo_ = new StoreImageField(std::move(inputs), StoreImageField::servicesOf(consumer_.container()), this, top_);
  topLayout_->addWidget(photo_, 0, Qt::AlignTop);

  auto* fields = new QWidget(top_);
  QVBoxLayout* fieldColumn = makeColumn(fields, 10);
  nameField_ = new AppTextField(fields);
  nameField_->setObjectName(QStringLiteral("dish-name-field"));
  nameField_->setLabel(l10n.text(dish_texts::dishName));
  nameField_->setAccessibleName(l10n.text(dish_texts::dishName));
  nameField_->setLiveCharLimit(maxNameLength);
  nameField_->setAutofocus(true);
  if (dish_) nameField_->setText(dish_->name);
  fieldColumn->addWidget(nameField_);
  priceField_ = new AppTextField(fields);
  priceField_->setObjectName(QStringLiteral("dish-price-field"));
  priceField_->setLabel(l10n.text(dish_texts::price));
  priceField_->setAccessibleName(l10n.text(dish_texts::price));
  priceField_->setKeyboardType(KeyboardType::number);
  priceField_->setInputFormatters({std::make_shared<MoneyDigitsFormatter>()});
  if (dish_) priceField_->setText(formatSignedAmount(dish_->price));
  fieldColumn->addWidget(priceField_);
  fieldColumn->addStretch(1);
  topLayout_->addWidget(fields, 1);
  column->addWidget(top_);

  category_ = new AppDropdown<QString>(content);
  category_->setObjectName(QStringLiteral("dish-category-field"));
  category_->setLabel(l10n.text(dish_texts::category));
  category_->setAccessibleName(l10n.text(dish_texts::category));
  category_->setOnChanged([this](const QString& id) {
    categoryId_ = id;
    updateSaveButton();
  });
  column->addWidget(category_);

  descriptionField_ = new AppTextField(content, AppTextFieldOptions{.maxLines = 2, .minLines = 2});
  descriptionField_->setObjectName(QStringLiteral("dish-description-field"));
  descriptionField_->setLabel(l10n.text(dish_texts::description));
  descriptionField_->setAccessibleName(l10n.text(dish_texts::description));
  descriptionField_->setLiveCharLimit(maxDescriptionLength);
  if (dish_) descriptionField_->setText(dish_->description);
  column->addWidget(descriptionField_);

  auto* header = new MenuSectionHeader(l10n.text(dish_texts::optionGroups), content);
  header->setObjectName(QStringLiteral("dish-option-groups-header"));
  column->addSpacing(4);
  column->addWidget(header);
  // The option groups panel and the recipe need the dish's id, which a new dish does not have yet,
  // so it gets a note in their place. The on-sale switch is also left out then, and
  // addDishFromDraft() does not pass that value on.
  if (dish_) {
    groups_ = new DishOptionGroupsPanel(dish_->id, content);
    column->addWidget(groups_);
    onSaleRow_ = new LabeledSwitchRow(
        l10n.text(dish_texts::onSale), onSale_, [this](bool value) { onSale_ = value; }, content);
    onSaleRow_->setObjectName(QStringLiteral("dish-on-sale"));
    column->addWidget(onSaleRow_);
    recipe_ = new SecondaryButton(l10n.text(menu_texts::recipe), content);
    recipe_->setObjectName(QStringLiteral("dish-recipe"));
    recipe_->setIconName(QStringLiteral("menu_book"));
    recipe_->setAccessibleName(recipe_->text());
    // The recipe opens for the dish as it was loaded, without the edits still unsaved in the form.
    const Dish opened = *dish_;
    recipe_->setOnPressed([this, opened] { platform::spawn(openRecipeFromEditor(this, opened), dishEditorTag); });
    column->addWidget(recipe_, 0, Qt::AlignLeft);
  } else {
    newNote_ = new PlainLabel(l10n.text(dish_texts::saveDishFirst), appFont(12, 500), palette::mutedText, content);
    newNote_->setObjectName(QStringLiteral("dish-new-note"));
    column->addWidget(newNote_);
  }
  setContent(content);
  // Submitting the name field starts a save without going through the save button, so saveDish()
  // cannot rely on the button being disabled.
  connect(nameField_, &AppTextField::submitted, this, [this] { platform::spawn(saveDish(), dishEditorTag); });
  // Comes last: it fills the dropdown and sets the save button from the state gathered above.
  updateView();
}

bool DishEditorDialog::canSave() const {
  return dishSaveEnabled(uploading_, dish_.has_value(), categoriesLoaded_, categoryId_);
}

bool DishEditorDialog::photoBeside() const { return topLayout_->direction() == QBoxLayout::LeftToRight; }

// Brings the dropdown and the save button in line with the category list; it runs at the end of
// construction and as consumer_'s callback. A list without a value is treated as empty, which
// hides the dropdown.
void DishEditorDialog::updateView() {
  const platform::AsyncValue<QList<MenuCategory>> categories = consumer_.watch(menuCategoriesProvider);
  categoriesLoaded_ = categories.hasValue();
  const QList<MenuCategory> shown = categories.hasValue() ? categories.value() : QList<MenuCategory>{};
  QList<AppDropdown<QString>::Item> items;
  for (const MenuCategory& category : shown) items.append({category.id, category.name});
  category_->setItems(items);
  // If the list arrives or changes after the preselection and lacks the dish's category, the
  // dropdown shows no choice but categoryId_ keeps the id. Saving then still counts the category
  // as unchanged.
  category_->setValue(holdsCategory(shown, categoryId_) ? std::optional<QString>(categoryId_) : std::nullopt);
  category_->setVisible(!shown.isEmpty());
  updateSaveButton();
}

// Both parts are needed: canSave() looks only at the form and knows nothing of a save that is
// already running.
void DishEditorDialog::updateSaveButton() { saveButton()->setEnabled(!isSaving() && canSave()); }

void DishEditorDialog::resizeEvent(QResizeEvent* event) {
  MenuEditorFrame::resizeEvent(event);
  placePhoto();
}

void DishEditorDialog::placePhoto() {
  // Compares the width left between the dialog's paddings, not the full width, with the threshold.
  const bool beside = width() - 2 * AppDialog::padding >= photoBesideFrom;
  // The layout's direction doubles as the stored state, so a resize that does not cross the
  // threshold changes nothing.
  if (beside == photoBeside()) return;
  topLayout_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  if (beside) {
    photo_->setFixedWidth(photoBesideWidth);
  } else {
    // setFixedWidth() set both the minimum and the maximum, so both are released here; otherwise
    // the stacked photo would stay at its narrow width.
    photo_->setMinimumWidth(0);
    photo_->setMaximumWidth(QWIDGETSIZE_MAX);
  }
}

QCoro::Task<> DishEditorDialog::saveDish() {
  // Repeats the button's conditions for saves started from the name field and for a second request
  // while the first is running.
  if (isSaving() || !canSave()) co_return;
  const QPointer<DishEditorDialog> self(this);
  const QString name = nameField_->text().trimmed();
  // A name made only of blanks is empty after trimming and ends the save without a message.
  if (name.isEmpty()) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  const QString description = descriptionField_->text();
  std::optional<QString> refusal =
      firstTooLongError(l10n, {{name, maxNameLength}, {description, maxDescriptionLength}});
  const std::optional<qint64> price = parsePriceText(priceField_->text());
  // A price too long to read is beyond the limit as well.
  if (!refusal) refusal = price ? priceLimitError(l10n, *price) : priceLimitError(l10n, maxMenuPrice + 1);
  // The length errors take precedence over the price error, so one toast appears at a time. A
  // price that could not be parsed was checked as maxMenuPrice + 1 and is refused here, which is
  // why *price below is read only when it holds a value.
  if (refusal) {
    showToast(this, *refusal, false);
    co_return;
  }
  DishDraft draft{.categoryId = categoryId_,
                  .name = name,
                  .description = description.trimmed(),
                  .imageUrl = imageUrl_,
                  .price = *price,
                  .onSale = onSale_};
  // The copy lives in this coroutine's frame and so survives the editor being destroyed during the
  // wait; write_ would be destroyed with it.
  const DishSave write = write_;
  const bool saved = co_await runSave(write(std::move(draft)));
  // No member may be touched between the wait and this check, as the editor can be closed while
  // the request runs.
  if (!self) co_return;
  if (saved) {
    closeSaved();
  } else {
    // After a failed save the editor stays open with its entries, and the button follows the
    // form's state again.
    updateSaveButton();
  }
}

namespace {

QCoro::Task<> addDishFromDraft(QPointer<platform::ProviderContainer> container, DishDraft draft) {
  // Throwing makes the save fail; returning quietly would let the editor close as if the dish had
  // been added.
  if (!container) throw StateError(QStringLiteral("the menu was closed while a dish was being added"));
  QCoro::Task<> adding = container->notifier(dishesProvider)
                             .addDish(draft.categoryId, draft.name, draft.description, draft.imageUrl, draft.price);
  co_await std::move(adding);
}

// The dish's fields (the category only when it changed), then, only when "On sale" changed, the
// status: one request after the other, each through the container (the notifier may have been
// rebuilt by the first one's reload).
QCoro::Task<> editDishFromDraft(QPointer<platform::ProviderContainer> container, Dish opened, DishDraft draft) {
  if (!container) throw StateError(QStringLiteral("the menu was closed while a dish was being edited"));
  // An empty id stands for "unchanged": opened in "c1", a draft with "c1" sends an empty text and
  // one with "c2" sends "c2".
  const QString changedCategory = draft.categoryId != opened.categoryId ? draft.categoryId : QString();
  QCoro::Task<> editing = container->notifier(dishesProvider)
                              .editDish(opened.id, changedCategory, draft.name, draft.description, draft.imageUrl,
                                        draft.price);
  co_await std::move(editing);
  if (draft.onSale == opened.isActive()) co_return;
  // The container can go away during the first request, so it is checked again. The fields have
  // been written by then, and only the status change is still open.
  if (!container) throw StateError(QStringLiteral("the menu was closed while a dish was being edited"));
  // Toggles from the status the dish was opened with: opened on sale with the switch now off, this
  // asks for off sale.
  QCoro::Task<> toggling = container->notifier(dishesProvider).toggleDishStatus(opened);
  co_await std::move(toggling);
}

QWidget* buildDishEditor(ModalRoute* route, bool wide, const std::optional<Dish>& dish,
                         const QPointer<platform::ProviderContainer>& container) {
  DishSave save;
  // Both functions hold the container weakly and the edit one keeps its own copy of the opened
  // dish, so neither depends on the arguments of this call.
  if (dish) {
    const Dish opened = *dish;
    save = [container, opened](DishDraft draft) { return editDishFromDraft(container, opened, std::move(draft)); };
  } else {
    save = [container](DishDraft draft) { return addDishFromDraft(container, std::move(draft)); };
  }
  return new DishEditorDialog(route, wide, dish, std::move(save), route);
}

}  // namespace

QCoro::Task<> openDishEditor(QWidget* context, std::optional<Dish> dish) {
  // Decided once, at opening; the builder passes this value on even if the window has changed size
  // since.
  const bool wide = isWide(context);
  // Looked up from the opening context and captured by the builder, so that saves use the menu's
  // container and do not search for one from the sheet.
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(context);
  ModalBuilder builder = [wide, dish, container](ModalRoute* route) {
    return buildDishEditor(route, wide, dish, container);
  };
  QCoro::Task<std::optional<bool>> closed = showAdaptiveSheet<bool>(context, std::move(builder));
  // The result is not used, because the editor has already written the dish before it closes as
  // saved; the wait only lets the caller know when the sheet is gone.
  co_await std::move(closed);
}

}  // namespace corvel
