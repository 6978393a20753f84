/*
 * Answers for a staff member's shift assignments: lists them by day, records a refusal, and works
 * out which shifts are running or still to come. Listing and upcoming shifts read copies of the
 * seed, while a refusal is written to the live state. Days and wall times are stored as separate
 * texts, which assignmentTime joins into local time for comparing with the service clock; the
 * resulting times go out in UTC.
 */
#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>
#include <algorithm>

namespace corvel::devservice {
namespace {

// The local date-time of an assignment's day and wall time; invalid when either does not parse.
QDateTime assignmentTime(const nlohmann::json& assignment, const char* key) {
  // A missing "work_date" reads as empty text, which gives an invalid date.
  const QDate day = QDate::fromString(QString::fromStdString(assignment.value("work_date", "")), Qt::ISODate);
  // Only the first five characters count, so "08:30:00" and "08:30" both parse as 08:30.
  const QTime time =
      QTime::fromString(QString::fromStdString(assignment.value(key, "")).left(5), QStringLiteral("HH:mm"));
  // Both parts need the check: QDateTime built from a valid day and an invalid time would pass as
  // midnight.
  if (!day.isValid() || !time.isValid()) return {};
  return QDateTime(day, time);
}

// Takes the name from the first store with that id; an unknown store gives an empty name, not an
// error.
QString storeNameOf(const DevService& service, const QString& storeId) {
  for (const nlohmann::json& store :
       entriesWhere(seedOf(service).value("stores", nlohmann::json()), "id", storeId)) {
    return QString::fromStdString(store.value("name", ""));
  }
  return {};
}

}  // namespace

// The seed's "assignments": shift assignments, each with its "staff_id".
void addShiftsRoutes(DevService& service) {
  // The assignments whose work date lies from "from" (required) to "to" (optional).
  service.route("GET", QStringLiteral("/me/assignments"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const QString from = request.query.queryItemValue(QStringLiteral("from"));
                  const QString to = request.query.queryItemValue(QStringLiteral("to"));
                  // Refused before the seed is read; a missing "to" is passed on empty to
                  // dayInRange.
                  if (from.isEmpty())
                    return Reply::error(400, QStringLiteral("INVALID_QUERY"), QStringLiteral("from is required"));
                  // Starts as an array so that no match is sent as [] and not as null.
                  nlohmann::json assignments = nlohmann::json::array();
                  for (const nlohmann::json& assignment :
                       entriesWhere(seedOf(service).value("assignments", nlohmann::json()), "staff_id",
                                    QString::fromStdString(staff.value("id", "")))) {
                    if (dayInRange(assignment.value("work_date", nlohmann::json()), from, to)) {
                      assignments.push_back(assignment);
                    }
                  }
                  return Reply::json(assignments);
                }));

  // Declines an assignment of the staff member: "rejected_at" becomes now and "reject_reason" the
  // body's "reason"; 404 for an assignment of somebody else or none.
  service.route("POST", QStringLiteral("/me/assignments/:id/reject"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string id = request.param(QStringLiteral("id")).toStdString();
                  // Works on the live state by reference, so the refusal lasts. Should the section
                  // be missing, operator[] adds it as null, over which the loop makes no turn, and
                  // the reply is the 404 below.
                  for (nlohmann::json& assignment : service.state().data()["assignments"]) {
                    if (assignment.value("id", "") != id || assignment.value("staff_id", "") != staff.value("id", "")) {
                      continue;
                    }
                    // Only this time and the reason change. Declining again overwrites both.
                    assignment["rejected_at"] = serviceNow().toUTC().toString(Qt::ISODate).toStdString();
                    // A body without a reason still sets the field, to empty text.
                    assignment["reject_reason"] = request.jsonText("reason").value_or(QString()).toStdString();
                    return Reply::json(assignment);
                  }
                  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such assignment"));
                }));

  // The staff member's shifts that have not ended, by start: those of the current workplace.
  service.route("GET", QStringLiteral("/me/next-shifts"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  // Read once, so that all shifts are measured against the same moment.
                  const QDateTime now = serviceNow();
                  // The store comes from the staff record and not from the assignment, so each
                  // shift below carries the same store.
                  const QString storeId = QString::fromStdString(staff.value("store_id", ""));
                  // Each shift is paired with its start as a QDateTime, so sorting needn't parse
                  // the text sent out.
                  std::vector<std::pair<QDateTime, nlohmann::json>> upcoming;
                  for (const nlohmann::json& assignment :
                       entriesWhere(seedOf(service).value("assignments", nlohmann::json()), "staff_id",
                                    QString::fromStdString(staff.value("id", "")))) {
                    // An assignment without a "status" is kept.
                    if (assignment.value("status", "") == "CANCELLED") continue;
                    const QDateTime start = assignmentTime(assignment, "start_time");
                    QDateTime end = assignmentTime(assignment, "end_time");
                    if (!start.isValid() || !end.isValid()) continue;
                    // An end at or before the start belongs to the next day: 22:00 to 06:00 ends
                    // at 06:00 the day after "work_date", and equal times make a shift of a whole
                    // day.
                    if (end <= start) end = end.addDays(1);
                    // Must follow the step above: at 23:00 a night shift ending at 06:00 would
                    // otherwise seem long over. A shift that ends exactly now is left out.
                    if (end <= now) continue;
                    // Ended shifts are gone by here, so the start decides "in_progress": for 14:00
                    // to 22:00 it is true at 15:00 and false at 13:00.
                    upcoming.push_back({start,
                                        {{"assignment_id", assignment.value("id", "")},
                                         {"store_id", storeId.toStdString()},
                                         {"store_name", storeNameOf(service, storeId).toStdString()},
                                         {"shift_name", assignment.value("shift_name", "")},
                                         {"starts_at", start.toUTC().toString(Qt::ISODate).toStdString()},
                                         {"ends_at", end.toUTC().toString(Qt::ISODate).toStdString()},
                                         {"in_progress", start <= now && now < end},
                                         {"is_current_workplace", true}}});
                  }
                  // Compares the starts only; shifts that start together keep the order in which
                  // they were read.
                  std::stable_sort(upcoming.begin(), upcoming.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
                  nlohmann::json shifts = nlohmann::json::array();
                  // Drops the start used for sorting and sends just the JSON part.
                  for (const auto& item : upcoming) shifts.push_back(item.second);
                  return Reply::json({{"shifts", shifts}});
                }));
}

}  // namespace corvel::devservice
