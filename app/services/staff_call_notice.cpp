/*
 * Turns the JSON of a staff call into a local notification. The call id is required and becomes
 * part of the tag, while a missing table name or reason falls back to a neutral text. The
 * permission check is separate: showStaffCallNotification() does not make it, so callers do that
 * first.
 */
#include "app/services/staff_call_notice.h"

#include "app/core/json/lenient_json_reader.h"
#include "app/core/l10n/app_localizations.h"
#include "app/services/local_notification_service.h"
#include "app/services/notification_texts.h"

namespace corvel {
namespace {

constexpr char noTableName[] = "—";

// The non-empty text under `key`; none otherwise.
std::optional<QString> textOf(const nlohmann::json& data, const char* key) {
  return LenientJsonReader(data).nonEmptyText(key);
}

}  // namespace

bool canSeeStaffCalls(const PermissionSet& permissions) {
  return permissions.contains(QStringLiteral("tables")) || permissions.contains(QStringLiteral("orders"));
}

QString staffCallReasonText(const AppLocalizations& texts, const std::optional<QString>& reason) {
  // An empty optional equals no string, so a missing reason ends at the help text. The match is
  // exact: "order" in lower case asks for help too.
  if (reason == QLatin1String("ORDER")) return texts.text(notification_texts::guestWantsToOrder);
  if (reason == QLatin1String("PAYMENT")) return texts.text(notification_texts::guestWantsToPay);
  return texts.text(notification_texts::guestNeedsHelp);
}

// texts is a borrowed pointer and is read only before the co_await; the service and the data are
// held by value across it.
QCoro::Task<bool> showStaffCallNotification(const AppLocalizations* texts,
                                            std::shared_ptr<LocalNotificationService> notifications,
                                            nlohmann::json data) {
  const std::optional<QString> callId = textOf(data, "call_id");
  if (!callId) co_return false;
  static const AppLocalizationsVi vietnamese;
  const AppLocalizations& l10n = texts ? *texts : vietnamese;
  const QString table = textOf(data, "table_name").value_or(QString::fromUtf8(noTableName));
  const QString title = l10n.text(notification_texts::staffCallTitle).arg(table);
  const QString body = staffCallReasonText(l10n, textOf(data, "reason"));
  // Call id "c7" gives the tag "STAFF_CALL:c7", the same for each notice of that call.
  const QString tag = QString::fromLatin1(staffCallTagPrefix) + QLatin1Char(':') + *callId;
  co_await notifications->showNotification(body, QString::fromLatin1(staffCallRoute), title, tag);
  co_return true;
}

}  // namespace corvel
