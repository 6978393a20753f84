/*
 * Derives a cart line's price, labels, identity and request body from its dish, options, quantity
 * and note. Nothing is cached, so each result follows the fields as they are at the call.
 */
#include "app/features/tables/cart_line.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace corvel {
namespace {

const QString cartLabelSeparator = QStringLiteral(" · ");

}  // namespace

qint64 wholeDelta(double priceDelta) {
  const double truncated = std::trunc(priceDelta);
  // A delta that is not a number, or beyond the range of whole đồng, adds nothing.
  constexpr double limit = 9007199254740992.0;  // 2^53: every whole number below is exact
  // Written as a negated range test because every comparison with NaN is false, so NaN also ends
  // here. For example, -1500.7 gives -1500, while 2^53 itself gives 0.
  if (!(truncated > -limit && truncated < limit)) return 0;
  return static_cast<qint64>(truncated);
}

qint64 CartLine::unitPrice() const {
  qint64 price = item.price;
  for (const MenuOption& option : options) price += wholeDelta(option.priceDelta);
  return price;
}

qint64 CartLine::lineTotal() const { return unitPrice() * quantity; }

QString CartLine::optionsLabel() const {
  QStringList names;
  for (const MenuOption& option : options) names.push_back(option.name);
  return names.join(cartLabelSeparator);
}

QString CartLine::detailLabel() const {
  QStringList parts;
  const QString labels = optionsLabel();
  if (!labels.isEmpty()) parts.push_back(labels);
  if (!note.isEmpty()) parts.push_back(note);
  return parts.join(cartLabelSeparator);
}

QString CartLine::cartLineKey() const {
  QStringList ids;
  for (const MenuOption& option : options) ids.push_back(option.id);
  // Sorting makes the order of choice irrelevant: options b, a and a, b on dish d1 without a note
  // both give "d1|a,b|".
  std::sort(ids.begin(), ids.end());
  return item.id + QLatin1Char('|') + ids.join(QLatin1Char(',')) + QLatin1Char('|') + note;
}

nlohmann::json CartLine::toJson() const {
  nlohmann::json line{{"menu_item_id", item.id.toStdString()}, {"quantity", quantity}};
  // An empty note or option list is left out of the object rather than sent as an empty value.
  if (!note.isEmpty()) line["note"] = note.toStdString();
  if (!options.isEmpty()) {
    nlohmann::json chosen = nlohmann::json::array();
    for (const MenuOption& option : options) chosen.push_back({{"option_id", option.id.toStdString()}});
    line["options"] = std::move(chosen);
  }
  return line;
}

}  // namespace corvel
