#pragma once
// The dialog in which a waiter sets up one dish before it goes into the table's cart: a choice in
// every required option group, any choices in the optional groups up to each group's limit, the
// quantity and a note for the kitchen. It closes with a new CartLine on "Add", with nothing on
// "Cancel" or Escape.

#include "app/features/menu/dish.h"
#include "app/features/menu/option_group.h"
#include "app/features/tables/cart_line.h"
#include "app/ui/chip_tone.h"
#include "app/ui/dialogs/app_dialog.h"
#include "platform/reactive/consumer.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvel {

class AppTextField;
class FlowLayout;
class ModalRoute;
class PlainLabel;
class PrimaryButton;
class QuantityStepper;
class SecondaryButton;

// The chosen option ids of each group (by group id), each list in the order its ids were added.
using ChosenOptionIds = QHash<QString, QStringList>;

// The chosen options of the shown groups: for each group in its order, the group's options (in
// the group's order) whose id the group's list holds.
QList<MenuOption> chosenOptions(const QList<OptionGroup>& shownGroups, const ChosenOptionIds& chosen);
// (dish price + each chosen delta cut toward zero) times the quantity.
qint64 optionsSheetTotal(qint64 dishPrice, const QList<MenuOption>& chosen, int quantity);
// A tap in an optional group: a chosen id is unchosen; otherwise, when maxSelect is above 0 and
// the list already holds maxSelect or more ids, the oldest goes before the tapped one is added.
QStringList optionalGroupChoice(QStringList chosen, const QString& optionId, qint64 maxSelect);
// A pill's text: the name, and where prices are shown and the delta is above 0, " +" and the
// delta cut toward zero in the money format ("Trân châu +5.000đ").
QString optionPillText(const MenuOption& option, bool showPrice);

// The group's name (bold, up to two lines) and a small status chip with the label in the tone.
class OptionGroupHeader : public QWidget {
  Q_OBJECT
 public:
  OptionGroupHeader(const QString& name, const QString& label, ChipTone tone, QWidget* parent = nullptr);
};

// A pill: chosen, filled in the brand colour with white text; else white with a grey border and
// dark text.
class OptionChoicePill : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int height = 36;
  static constexpr int padding = 14;

  OptionChoicePill(const QString& text, bool chosen, std::function<void()> onTap, QWidget* parent = nullptr);

  bool isChosen() const { return chosen_; }
  void setChosen(bool chosen);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool chosen_;
  std::function<void()> onTap_;
};

// A group's options as pills that wrap, 8 px apart both ways; a tap calls onTap with the option's
// id.
class OptionChoiceWrap : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gap = 8;

  OptionChoiceWrap(const QList<MenuOption>& options, const QStringList& chosenIds,
                   std::function<void(const QString&)> onTap, bool showPrice, QWidget* parent = nullptr);

  void setChosenIds(const QStringList& chosenIds);

 private:
  QList<QPair<QString, OptionChoicePill*>> pills_;
};

class DishOptionsSheet : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 368;
  static constexpr int maxHeight = 756;
  static constexpr int noteLimit = 500;
  static constexpr int loaderSize = 32;

  DishOptionsSheet(ModalRoute* route, Dish dish, QWidget* parent = nullptr);

  const Dish& dish() const { return dish_; }
  int quantity() const { return quantity_; }
  const ChosenOptionIds& chosenOptionIds() const { return chosen_; }
  const std::optional<QString>& errorShown() const { return errorText_; }
  // The active groups as the provider gave them; empty while they load.
  const QList<OptionGroup>& shownGroups() const { return shownGroups_; }

  // A tap on an option of a shown group.
  void tapOption(const QString& groupId, const QString& optionId);
  // The "Add" action: stops with a message at the first required group without a choice, or at a
  // note that is too long; else closes the dialog with the new line.
  void confirmDishOptions();

 private:
  void updateView();
  void buildGroups();
  void refresh();

  ModalRoute* route_;
  Dish dish_;
  int quantity_ = 1;
  ChosenOptionIds chosen_;
  std::optional<QString> errorText_;
  bool loaded_ = false;
  QList<OptionGroup> shownGroups_;

  QWidget* loader_;
  QWidget* form_;
  QWidget* groupsBox_ = nullptr;
  QVBoxLayout* formColumn_;
  QList<QPair<QString, OptionChoiceWrap*>> wraps_;
  QuantityStepper* stepper_;
  AppTextField* note_;
  PlainLabel* errorLabel_;
  SecondaryButton* cancel_;
  PrimaryButton* add_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

// Opens the dialog over the window of `context`: the new line, or none.
[[nodiscard]] QCoro::Task<std::optional<CartLine>> showDishOptionsSheet(QWidget* context, Dish dish);

}  // namespace corvel
