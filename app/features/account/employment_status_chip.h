#pragma once
// The chip of an employment status on the profile's hero card.

#include <QString>

class QWidget;

namespace corvel {

class AppLocalizations;
class StatusChip;

// "ON_LEAVE": "On leave" in the warning tone; "TERMINATED": "Left", neutral; any other status:
// "Probation" in the primary tone. The hero card shows none for an empty status or "ACTIVE".
StatusChip* employmentStatusChip(const QString& status, const AppLocalizations& l10n, QWidget* parent = nullptr);

}  // namespace corvel
