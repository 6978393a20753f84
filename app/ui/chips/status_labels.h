#pragma once
// The tone and label of a status word from the server, for order (and table) statuses and for
// payment statuses. Words are compared upper-cased; a word outside the table keeps its own
// spelling (neutral for orders, "Chưa thu" / "Unpaid" in the warning tone for payments).

#include "app/core/l10n/app_localizations.h"
#include "app/ui/chip_tone.h"

#include <QString>

namespace corvel {

struct StatusLabel {
  ChipTone tone;
  QString label;
  bool operator==(const StatusLabel&) const = default;
};

StatusLabel orderStatusLabel(const QString& status, const AppLocalizations& l10n);
StatusLabel paymentStatusLabel(const QString& status, const AppLocalizations& l10n);

}  // namespace corvel
