#pragma once
// A request that a staff member raised for the owner or a manager (a ticket in the data): its
// category, what it says, and the manager's decision. Its categories with their labels and icons,
// and the labels and tones of its statuses.

#include "app/core/l10n/app_localizations.h"
#include "app/ui/chip_tone.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct Ticket {
  QString id;
  QString staffId;
  QString staffName;
  QString category = QStringLiteral("OTHER");
  QString title;
  QString body;
  QString status = QStringLiteral("PENDING");  // "PENDING", "APPROVED", "REJECTED" or "CANCELLED"
  QString deciderName;
  QString decisionNote;
  std::optional<QDateTime> decidedAt;  // local time; none for anything but a readable time text
  std::optional<QDateTime> createdAt;  // the same

  bool isPending() const { return status == QLatin1String("PENDING"); }
  bool isDecided() const { return status == QLatin1String("APPROVED") || status == QLatin1String("REJECTED"); }

  // A text key of another kind fails with JsonFormatError; the two times never fail.
  static Ticket fromJson(const nlohmann::json& json);
  friend bool operator==(const Ticket&, const Ticket&) = default;
};

// The category codes in the order the new-request dialog lists them.
QStringList ticketCategories();
// The label of a code; "Other" for any code outside the list.
QString ticketCategoryLabel(const QString& category, const AppLocalizations& texts);
// The icon name of a code's row; the "Other" note for any code outside the list.
QString ticketCategoryIcon(const QString& category);

struct TicketStatusLabel {
  QString label;
  ChipTone tone;
};
// "Pending" (warning) for any status but "APPROVED", "REJECTED" and "CANCELLED".
TicketStatusLabel ticketStatusLabel(const QString& status, const AppLocalizations& texts);

}  // namespace corvel
