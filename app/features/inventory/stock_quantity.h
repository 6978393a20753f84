#pragma once
// A quantity typed into a stock form: a whole number stays whole on the wire (3 is sent as the
// JSON integer 3), any other as a decimal number (2.5).

#include <QString>
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <variant>

namespace corvel {

class StockQuantity {
 public:
  StockQuantity() = default;
  static StockQuantity whole(qint64 value) { return StockQuantity(value); }
  static StockQuantity decimal(double value) { return StockQuantity(value); }

  bool isWhole() const { return std::holds_alternative<qint64>(value_); }
  double value() const;
  nlohmann::json toJson() const;

  friend bool operator==(const StockQuantity&, const StockQuantity&) = default;

 private:
  explicit StockQuantity(qint64 value) : value_(value) {}
  explicit StockQuantity(double value) : value_(value) {}

  std::variant<qint64, double> value_{qint64(0)};
};

// The trimmed text read as a whole number when it is one, else as a finite decimal number, else
// none: "3" gives the whole 3, "2.5" gives 2.5, "", "." and "1.2.3" give none.
std::optional<StockQuantity> parseQuantityText(const QString& text);

}  // namespace corvel
