#pragma once
// What the dish feedback page shows of a page of ratings: the period line, the summary's numbers
// and the share of bad ratings of a dish.

#include "app/core/l10n/app_localizations.h"
#include "app/features/performance/dish_rating.h"

#include <QString>
#include <optional>

namespace corvel {

// The width from which the page shows two columns.
inline constexpr int dishFeedbackTwoColumnsFrom = 620;

// from + " – " + to (each "dd/MM" when it reads as a date, else as sent) and the kitchen-team text.
QString dishFeedbackPeriodText(const AppLocalizations& l10n, const QString& from, const QString& to);
// The whole percent of one- and two-star ratings, rounded half away from zero.
int lowSharePercent(double lowShare);

struct DishFeedbackNumbers {
  double average = 0;
  qint64 count = 0;
  friend bool operator==(const DishFeedbackNumbers&, const DishFeedbackNumbers&) = default;
};
// The page's average and total; with a dish selected, that dish's line of the page (0 and 0 when
// the page has none).
DishFeedbackNumbers dishFeedbackNumbers(const KitchenDishRatings& page, const QString& selectedDishId);

}  // namespace corvel
