#pragma once
// The dialog that adds a line to the recipe of a dish or an option ("Add ingredient", at most 440
// wide). For an option it first asks how the line counts: a fixed quantity of one stock item
// ("ABSOLUTE") or a percentage of the dish's own recipe ("PERCENT"). The stock item is picked
// among the store's stock list (the first one until another is chosen); while that list loads, the
// loader; after a failure, the red note that the inventory could not be read; with none, the grey
// note to add stock first. The quantity starts at "1" and takes digits and "." only; it reads as a
// whole number, else a decimal one, else 0. Save is enabled for a quantity above 0 with a stock
// item, or, for an option, in "PERCENT" mode. A stock item that the recipe already declares shows
// that saving replaces its amount. While the save runs the dialog is busy (one press saves once);
// success closes it, a failure shows a toast and leaves it as it was.

#include "app/features/inventory/stock_quantity.h"
#include "app/features/menu/option_group.h"
#include "app/ui/app_dropdown.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class CenteredLoader;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

// Saves the line: (consume mode, stock item id or empty for "PERCENT", quantity).
using RecipeLineSave = std::function<QCoro::Task<>(QString consumeMode, QString inventoryItemId, StockQuantity)>;
// The stock item ids that the recipe already declares, read through the consumer (so the dialog
// follows the recipe).
using DeclaredItems = std::function<QStringList(platform::Consumer&)>;

class RecipeLineDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 440;

  // forOption: with the consume mode.
  RecipeLineDialog(ModalRoute* route, bool forOption, DeclaredItems declared, RecipeLineSave save, QWidget* parent);

  QString consumeMode() const { return mode_; }
  bool isPercent() const { return forOption_ && mode_ == QLatin1String("PERCENT"); }
  // The chosen stock item when the list has it, else the first of the list; none without items.
  std::optional<QString> effectiveItemId() const;
  // The trimmed quantity text as a whole number, else a decimal number, else 0.
  StockQuantity quantity() const;
  bool alreadyDeclared() const;
  bool canSave() const;

  AppDropdown<QString>* modePicker() const { return modePicker_; }
  AppDropdown<QString>* itemPicker() const { return itemPicker_; }
  AppTextField* quantityField() const { return quantity_; }
  PrimaryButton* saveButton() const { return save_; }
  SecondaryButton* cancelButton() const { return cancel_; }

  [[nodiscard]] QCoro::Task<> saveLine();

 private:
  void updateView();

  QPointer<ModalRoute> route_;
  bool forOption_;
  DeclaredItems declared_;
  RecipeLineSave write_;
  QString mode_ = QStringLiteral("ABSOLUTE");
  std::optional<QString> chosenItemId_;
  QList<QString> itemIds_;
  QStringList declaredIds_;
  bool saving_ = false;

  AppDropdown<QString>* modePicker_ = nullptr;
  QWidget* ingredientBlock_;
  CenteredLoader* stockLoading_;
  PlainLabel* stockError_;
  AppDropdown<QString>* itemPicker_;
  PlainLabel* stockEmpty_;
  AppTextField* quantity_;
  PlainLabel* replacesNote_;
  PlainLabel* percentNote_;
  SecondaryButton* cancel_;
  PrimaryButton* save_;
  platform::Consumer consumer_;  // last: destroyed first
};

// The dish's dialog: saves a fixed quantity of a stock item per serving.
[[nodiscard]] QCoro::Task<> showAddDishRecipeLineDialog(QWidget* context, QString dishId);
// The option's dialog, with the consume mode.
[[nodiscard]] QCoro::Task<> showAddOptionRecipeLineDialog(QWidget* context, MenuOption option);

}  // namespace corvel
