/*
 * Turns a page of ratings into the values the feedback page displays, without touching widgets or
 * providers.
 */
#include "app/features/kitchen/dish_feedback.h"

#include "app/core/errors/try_parse_date_time.h"

#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

constexpr TextPair feedbackKitchenTeam{" · cả đội bếp · không hiện tên người làm",
                                       " · whole kitchen team · cooks are not named"};

QString feedbackPeriodEnd(const QString& text) {
  const std::optional<QDateTime> parsed = tryParseDateTime(text);
  if (!parsed) return text;
  // The day is taken in local time, so it can differ from the sent one: 20:00 UTC on 1 May reads
  // "02/05" at UTC+7.
  const QDateTime local = parsed->timeSpec() == Qt::LocalTime ? *parsed : parsed->toLocalTime();
  return local.toString(QStringLiteral("dd/MM"));
}

}  // namespace

QString dishFeedbackPeriodText(const AppLocalizations& l10n, const QString& from, const QString& to) {
  return feedbackPeriodEnd(from) + QStringLiteral(" – ") + feedbackPeriodEnd(to) + l10n.text(feedbackKitchenTeam);
}

int lowSharePercent(double lowShare) {
  // NaN would pass through clamp, and converting it to int is undefined. Other values are clamped
  // first: 1.2 gives 100, and 0.125 gives 13.
  if (std::isnan(lowShare)) return 0;
  return static_cast<int>(std::round(std::clamp(lowShare, 0.0, 1.0) * 100));
}

DishFeedbackNumbers dishFeedbackNumbers(const KitchenDishRatings& page, const QString& selectedDishId) {
  if (selectedDishId.isEmpty()) return {page.average, page.totalRatings};
  for (const DishRatingStat& stat : page.stats) {
    // A line without a menu item id never matches, since the selected id is not empty here.
    if (stat.menuItemId == selectedDishId) return {stat.average, stat.count};
  }
  return {};
}

}  // namespace corvel
