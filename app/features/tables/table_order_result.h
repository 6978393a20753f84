#pragma once
// The service's answer to an order sent for a table session.

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct TableOrderResult {
  bool replayed = false;  // only when "replayed" is the JSON value true
  QString status;

  // "order_id" must be a text when present (not kept); a body that is not an object reads as an
  // empty one.
  static TableOrderResult fromJson(const nlohmann::json& json);
  // The service had already taken this order, and it has since been cancelled.
  bool isCancelledReplay() const { return replayed && status == QLatin1String("CANCELLED"); }
  friend bool operator==(const TableOrderResult&, const TableOrderResult&) = default;
};

}  // namespace corvel
