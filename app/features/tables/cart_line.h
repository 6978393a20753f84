#pragma once
// One dish in a table's cart, with its chosen options and its note for the kitchen, and what the
// cart and the send derive from it.

#include "app/features/menu/dish.h"
#include "app/features/menu/option_group.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

namespace corvel {

// An option's price delta as the cart adds it: cut toward zero to whole đồng.
qint64 wholeDelta(double priceDelta);

struct CartLine {
  Dish item;
  int quantity = 1;           // at least 1 for every line kept in a cart
  QList<MenuOption> options;  // in option-group order, and within a group in the group's order
  QString note;               // already trimmed; empty when none

  // The dish price plus each option's delta cut toward zero.
  qint64 unitPrice() const;
  // unitPrice times quantity.
  qint64 lineTotal() const;
  // The option names joined by " · ".
  QString optionsLabel() const;
  // optionsLabel and the note, the empty ones left out, joined by " · ".
  QString detailLabel() const;
  // The dish id, "|", the option ids in ascending text order joined by ",", "|", the note: two
  // lines with the same key are the same line of the cart.
  QString cartLineKey() const;
  // "menu_item_id", "quantity", "note" when not empty, "options" ([{"option_id"}], in the line's
  // order) when there is any.
  nlohmann::json toJson() const;

  friend bool operator==(const CartLine&, const CartLine&) = default;
};

}  // namespace corvel
