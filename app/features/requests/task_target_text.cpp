/*
 * Chooses the line by the target kind, so the shift and position fields are read only for their
 * own kind.
 */
#include "app/features/requests/task_target_text.h"

#include "app/core/errors/try_parse_date_time.h"
#include "app/features/requests/requests_texts.h"

namespace corvel {

QString taskTargetText(const AssignedTask& task, const AppLocalizations& texts) {
  if (task.targetKind == QLatin1String("SHIFT")) {
    const std::optional<QDateTime> day = tryParseDateTime(task.targetWorkDate);
    // A date read as 5 March shows as 05/03; the year is left out.
    const QString date = day ? day->toString(QStringLiteral("dd/MM")) : task.targetWorkDate;
    return texts.text(requests_texts::shiftPrefix) + task.targetShiftName + QStringLiteral(" · ") + date;
  }
  if (task.targetKind == QLatin1String("POSITION")) {
    return texts.text(requests_texts::positionPrefix) + task.targetPositionName;
  }
  return texts.text(requests_texts::assignedToYou);
}

}  // namespace corvel
