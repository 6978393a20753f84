/*
 * Builds the status chip, starting from the probation look and replacing it for the two statuses
 * that have their own.
 */
#include "app/features/account/employment_status_chip.h"

#include "app/features/account/account_texts.h"
#include "app/ui/chips/status_chip.h"

namespace corvel {

StatusChip* employmentStatusChip(const QString& status, const AppLocalizations& l10n, QWidget* parent) {
  TextPair label = account_texts::statusProbation;
  ChipTone tone = ChipTone::primary;
  // The match is exact and case-sensitive. "ACTIVE" would get the probation look too, so the
  // caller must leave it out.
  if (status == QLatin1String("ON_LEAVE")) {
    label = account_texts::statusOnLeave;
    tone = ChipTone::warning;
  } else if (status == QLatin1String("TERMINATED")) {
    label = account_texts::statusLeft;
    tone = ChipTone::neutral;
  }
  auto* chip = new StatusChip(l10n.text(label), tone, {}, false, parent);
  chip->setObjectName(QStringLiteral("profile-status-chip"));
  return chip;
}

}  // namespace corvel
