#pragma once
// The pages of the welcome tour: which ones a staff member sees and what each one says.

#include "app/auth/staff.h"
#include "app/core/l10n/app_localizations.h"

#include <QString>
#include <QStringList>

namespace corvel {

// Every step key, in the tour's fixed order.
inline const QStringList tourStepKeys{"welcome",  "clock", "orders",    "kitchen", "tables",
                                      "payments", "menu",  "inventory", "self",    "done"};

struct TourStep {
  const char* icon;  // a name of the icon font
  TextPair title;
  TextPair body;
  bool hero = false;  // the brand mark instead of the icon
};

// "welcome" and "clock"; then "orders", "kitchen", "tables", "payments", "menu" and "inventory",
// in this order, each when the permission set holds that same text; then "self" and "done".
QStringList tourStepsFor(const PermissionSet& permissions);

// The step of one of tourStepKeys; an unknown key throws std::out_of_range.
const TourStep& tourStep(const QString& key);

}  // namespace corvel
