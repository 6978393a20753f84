#pragma once
// The ratings that customers gave to the orders the signed-in staff member worked on.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct CustomerRating {
  qint64 score = 0;  // stars
  QString comment;
  QStringList tags;                    // reason codes; elements that are not texts are left out
  QString role;                        // "SERVER", "KITCHEN" or "CASHIER"
  QString scope;                       // "WHOLE" when the whole meal was rated
  std::optional<QDateTime> createdAt;  // local time; none when it does not parse

  static CustomerRating fromJson(const nlohmann::json& json);
  friend bool operator==(const CustomerRating&, const CustomerRating&) = default;
};

struct CustomerRatings {
  QList<CustomerRating> ratings;  // elements that are not objects are left out
  qint64 total = 0;               // of all time; may exceed the list
  double average = 0;

  static CustomerRatings fromJson(const nlohmann::json& json);
  // No total and no ratings; a total above 0 with no list is not empty.
  bool isEmpty() const { return total == 0 && ratings.isEmpty(); }
  friend bool operator==(const CustomerRatings&, const CustomerRatings&) = default;
};

}  // namespace corvel
