#pragma once
// One review that a manager published about the signed-in staff member: the overall score, the
// comment and a score per criterion.

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct ReviewScore {
  QString criteriaName;
  qint64 score = 0;  // out of 5, the fraction dropped towards zero

  // "weight" must be a number when present, though it is not kept.
  static ReviewScore fromJson(const nlohmann::json& json);
  friend bool operator==(const ReviewScore&, const ReviewScore&) = default;
};

struct Review {
  QString reviewerName;
  double overall = 0;  // 0 to 5
  QString comment;
  QList<ReviewScore> scores;
  std::optional<QDateTime> publishedAt;  // none when it does not parse

  // A wrong kind under any key ("id" too, which is not kept) fails with JsonFormatError, and so
  // does an entry of "scores" that is not an object.
  static Review fromJson(const nlohmann::json& json);
  friend bool operator==(const Review&, const Review&) = default;
};

}  // namespace corvel
