#pragma once
// The editor of one dish: its photo (uploaded as soon as it is picked), name, price (digits
// grouped with "." as they are typed), category (a drop-down, shown while the store has
// categories) and description and, for a saved dish, its option groups, whether it is on sale and
// the way to its recipe. A new dish starts in the first category when the categories are already
// loaded; a saved dish whose category is gone moves to the first one when they are.
//
// Save trims the name (empty does nothing), refuses a name over 255 or a description over 2000
// characters, or a price beyond ±1.000.000.000, with a toast; else it runs the write given to the
// editor, Save disabled meanwhile. Success closes the editor; a failure shows a toast and the
// editor stays open with what was entered. Save is also disabled while a photo uploads and, for a
// new dish, until the categories have loaded and one is chosen.

#include "app/features/menu/dish.h"
#include "app/features/menu/menu_category.h"
#include "app/features/menu/menu_editor_frame.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class QBoxLayout;

namespace corvel {

class AppTextField;
class DishOptionGroupsPanel;
class LabeledSwitchRow;
class PlainLabel;
class SecondaryButton;
class StoreImageField;
template <typename T>
class AppDropdown;

// What Save sends of the editor.
struct DishDraft {
  QString categoryId;
  QString name;         // trimmed
  QString description;  // trimmed
  QString imageUrl;     // "" for no photo
  qint64 price = 0;
  bool onSale = true;
};

using DishSave = std::function<QCoro::Task<>(DishDraft draft)>;

// Save is given: no photo uploading, and the dish saved already, or the categories loaded and one
// chosen.
bool dishSaveEnabled(bool uploading, bool saved, bool categoriesLoaded, const QString& categoryId);

class DishEditorDialog final : public MenuEditorFrame {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 480;
  static constexpr int maxNameLength = 255;
  static constexpr int maxDescriptionLength = 2000;
  // From this width inside the editor's padding on, the photo stands at the left of the name and
  // the price.
  static constexpr int photoBesideFrom = 420;
  static constexpr int photoBesideWidth = 140;
  static constexpr double photoMaxSide = 1600;

  // Without a dish the editor adds one.
  DishEditorDialog(ModalRoute* route, bool wide, std::optional<Dish> dish, DishSave save, QWidget* parent = nullptr);

  const std::optional<Dish>& dish() const { return dish_; }
  QString categoryId() const { return categoryId_; }
  QString imageUrl() const { return imageUrl_; }
  bool isUploading() const { return uploading_; }
  bool onSale() const { return onSale_; }
  // The Save rule now (busy aside).
  bool canSave() const;
  bool photoBeside() const;

  StoreImageField* photoField() const { return photo_; }
  AppTextField* nameField() const { return nameField_; }
  AppTextField* priceField() const { return priceField_; }
  AppDropdown<QString>* categoryField() const { return category_; }
  AppTextField* descriptionField() const { return descriptionField_; }
  PlainLabel* newDishNote() const { return newNote_; }
  DishOptionGroupsPanel* optionGroupsPanel() const { return groups_; }
  LabeledSwitchRow* onSaleRow() const { return onSaleRow_; }
  SecondaryButton* recipeButton() const { return recipe_; }

  [[nodiscard]] QCoro::Task<> saveDish();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void updateSaveButton();
  void placePhoto();

  std::optional<Dish> dish_;  // as opened
  DishSave write_;
  QString categoryId_;
  QString imageUrl_;
  bool onSale_ = true;
  bool uploading_ = false;
  bool categoriesLoaded_ = false;
  QWidget* top_ = nullptr;
  QBoxLayout* topLayout_ = nullptr;
  StoreImageField* photo_ = nullptr;
  AppTextField* nameField_ = nullptr;
  AppTextField* priceField_ = nullptr;
  AppDropdown<QString>* category_ = nullptr;
  AppTextField* descriptionField_ = nullptr;
  PlainLabel* newNote_ = nullptr;
  DishOptionGroupsPanel* groups_ = nullptr;
  LabeledSwitchRow* onSaleRow_ = nullptr;
  SecondaryButton* recipe_ = nullptr;
  platform::Consumer consumer_;  // last: destroyed first
};

// The first category's id when the categories are loaded, not empty and none has `categoryId`;
// else `categoryId`.
QString preselectedCategoryId(const QString& categoryId, const platform::AsyncValue<QList<MenuCategory>>& categories);

// Opens the editor over the window of `context` (a dialog from 600 px wide, else a bottom sheet),
// adding a dish without one, editing it with one; completes once it has closed.
[[nodiscard]] QCoro::Task<> openDishEditor(QWidget* context, std::optional<Dish> dish);

}  // namespace corvel
