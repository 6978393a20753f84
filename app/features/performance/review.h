#pragma once
// One review that a manager published about the signed-in staff member, in its least form: what
// the home dashboard's average rating reads.

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct Review {
  QString reviewerName;
  double overall = 0;  // 0 to 5
  QString comment;
  std::optional<QDateTime> publishedAt;  // none when it does not parse

  // A wrong kind under any key ("id" too, which is not kept) fails with JsonFormatError.
  static Review fromJson(const nlohmann::json& json);
  friend bool operator==(const Review&, const Review&) = default;
};

}  // namespace corvel
