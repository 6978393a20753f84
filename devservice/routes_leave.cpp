/*
 * Lets a staff member list their leave requests, balances and the leave types, file a request and
 * cancel one. The lists are read through seedOf, while filing and cancelling work directly on the
 * "leave_requests" array in the service's state. A new request starts as PENDING, and cancelling
 * sets its status without removing the entry. Entries are tied to their owner by "staff_id", which
 * both writing routes compare with the staff member of the call.
 */
#include "devservice/routes.h"

#include <QDate>

namespace corvel::devservice {
namespace {

// The entries of a seed section that belong to the staff member, without their "staff_id".
nlohmann::json ownLeaveEntries(const DevService& service, const char* section, const nlohmann::json& staff) {
  nlohmann::json items = nlohmann::json::array();
  // The loop variable is a copy on purpose: dropping "staff_id" from it leaves the source entry
  // whole, and the owner is still needed for later lookups.
  for (nlohmann::json item : entriesWhere(seedOf(service).value(section, nlohmann::json()), "staff_id",
                                          QString::fromStdString(staff.value("id", "")))) {
    item.erase("staff_id");
    items.push_back(item);
  }
  return items;
}

// Adds the section as an empty array when it is missing or of another kind, and returns the live
// array for writing.
nlohmann::json& leaveSection(DevService& service, const char* name) {
  nlohmann::json& entries = service.state().data()[name];
  if (!entries.is_array()) entries = nlohmann::json::array();
  return entries;
}

}  // namespace

// The seed's "leave_requests" and "leave_balances" (each with its "staff_id") and "leave_types" (the
// store's types, for everybody).
void addLeaveRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/leave-requests"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(ownLeaveEntries(service, "leave_requests", staff));
                }));

  service.route("GET", QStringLiteral("/me/leave-balances"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(ownLeaveEntries(service, "leave_balances", staff));
                }));

  service.route("GET", QStringLiteral("/me/leave-types"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json&) {
                  return Reply::json(seedOf(service).value("leave_types", nlohmann::json::array()));
                }));

  // Files a pending request of the body's type and days. A repeated "client_request_id" of the
  // staff member gives the request filed under it (200) without filing another.
  service.route(
      "POST", QStringLiteral("/me/leave-requests"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        const nlohmann::json body = request.json();
        if (!body.is_object() || !body.value("type_id", nlohmann::json()).is_string()) {
          return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("type_id is required"));
        }
        nlohmann::json& requests = leaveSection(service, "leave_requests");
        const nlohmann::json key = body.value("client_request_id", nlohmann::json());
        if (key.is_string()) {
          // The search runs before the dates are looked at, so a repeat gets the first request
          // back even if its dates differ or are bad. Both key and staff id must match, so two
          // people using the same key each file their own request.
          for (const nlohmann::json& earlier : requests) {
            if (earlier.value("client_request_id", nlohmann::json()) == key &&
                earlier.value("staff_id", "") == staff.value("id", "")) {
              return Reply::json(earlier, 200);
            }
          }
        }
        std::string typeName;
        // The stored request carries the name of the type and not its id, so the name is looked up
        // here.
        for (const nlohmann::json& type : entriesWhere(seedOf(service).value("leave_types", nlohmann::json()),
                                                       "id", QString::fromStdString(body.value("type_id", "")))) {
          typeName = type.value("name", "");
        }
        const QDate from = QDate::fromString(QString::fromStdString(body.value("from_date", "")), Qt::ISODate);
        const QDate to = QDate::fromString(QString::fromStdString(body.value("to_date", "")), Qt::ISODate);
        // A missing date is read as an empty text, which gives an invalid QDate and ends here too.
        // Refusing an end before the start keeps "days" at 1 or more.
        if (!from.isValid() || !to.isValid() || to < from) {
          return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("bad dates"));
        }
        // The id follows the length of the whole section: with 3 requests stored, the new one is
        // "leave-4". Both end days count, so Monday to Wednesday of one week is daysTo 2 plus 1,
        // giving 3 days, and a single day gives 1.
        nlohmann::json created{{"id", QStringLiteral("leave-%1").arg(requests.size() + 1).toStdString()},
                               {"staff_id", staff.value("id", "")},
                               {"type_name", typeName},
                               {"from_date", body.value("from_date", "")},
                               {"to_date", body.value("to_date", "")},
                               {"days", from.daysTo(to) + 1},
                               {"reason", body.value("reason", "")},
                               {"status", "PENDING"}};
        if (key.is_string()) created["client_request_id"] = key;
        requests.push_back(created);
        return Reply::json(created, 201);
      }));

  // Withdraws a pending request of the staff member; 404 for none, 409 "LEAVE_NOT_PENDING" for one
  // that was decided.
  service.route("POST", QStringLiteral("/me/leave-requests/:id/cancel"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string id = request.param(QStringLiteral("id")).toStdString();
                  // The loop takes references, so the status is changed in the stored entry. A
                  // colleague's request is passed over and ends in the same 404 as an unknown id.
                  // Cancelling twice gives 409 the second time, because the status is then
                  // CANCELLED.
                  for (nlohmann::json& entry : leaveSection(service, "leave_requests")) {
                    if (entry.value("id", "") != id || entry.value("staff_id", "") != staff.value("id", "")) continue;
                    if (entry.value("status", "") != "PENDING") {
                      return Reply::error(409, QStringLiteral("LEAVE_NOT_PENDING"),
                                          QStringLiteral("the request is not pending"));
                    }
                    entry["status"] = "CANCELLED";
                    return Reply::json(entry);
                  }
                  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such leave request"));
                }));
}

}  // namespace corvel::devservice
