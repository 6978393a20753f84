/*
 * Serves a staff member's task board and filed requests. The GET routes filter copies of the seed
 * sections, while the POST routes change the entries of the live state in place, so that later
 * calls see the result. A task moves from CHO_NHAN to DANG_LAM by claiming, then to XONG or
 * KHONG_LAM_DUOC by a report. A request starts as PENDING and can become CANCELLED.
 */
#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>

namespace corvel::devservice {
namespace {

// The keys of a seed task that the service keeps to itself.
nlohmann::json publicTask(nlohmann::json task) {
  // The parameter is a copy, so the stored task keeps its "staff_id", which ownTask needs to find
  // it again.
  task.erase("staff_id");
  return task;
}

// Gives a reference into the live state, so what callers write or append stays. A section that is
// missing or not an array is replaced by an empty array first, which lets callers loop and
// push_back without checking.
nlohmann::json& requestsSection(DevService& service, const char* name) {
  nlohmann::json& entries = service.state().data()[name];
  if (!entries.is_array()) entries = nlohmann::json::array();
  return entries;
}

// The seed task of that id meant for the staff member; nullptr when there is none.
nlohmann::json* ownTask(DevService& service, const Request& request, const nlohmann::json& staff) {
  // The pointer handed back points into the stored array: writes through it change the state, and
  // it must not be kept once the array grows or is replaced.
  const std::string id = request.param(QStringLiteral("id")).toStdString();
  for (nlohmann::json& task : requestsSection(service, "tasks")) {
    // Both must match, so somebody else's task gives the same nullptr, and hence the same 404, as
    // an unknown id.
    if (task.value("id", "") == id && task.value("staff_id", "") == staff.value("id", "")) return &task;
  }
  return nullptr;
}

Reply taskNotFound() { return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such task")); }

Reply taskNotAvailable() {
  return Reply::error(409, QStringLiteral("TASK_NOT_AVAILABLE"), QStringLiteral("the task is no longer open"));
}

// Someone else has the task: the name goes with the code when the task knows it.
Reply taskAlreadyClaimed(const nlohmann::json& task) {
  nlohmann::json error{{"code", "TASK_ALREADY_CLAIMED"}, {"message", "Already claimed"}};
  // A task without "assignee_name" leaves "claimed_by_name" out of the error instead of sending it
  // empty.
  const std::string name = task.value("assignee_name", "");
  if (!name.empty()) error["claimed_by_name"] = name;
  return Reply::json({{"error", error}}, 409);
}

// Finishes a task the staff member is doing, with the note or reason given.
Reply finishOwnTask(nlohmann::json* task, const nlohmann::json& staff, const char* status, const std::string& note) {
  // The status is checked before the assignee: a task still waiting or already finished gives 409
  // whoever asks, so reporting the same task twice is refused the second time and the first note
  // stays.
  if (!holdsText(*task, "status", "DANG_LAM")) return taskNotAvailable();
  // A task in progress without an "assignee_id" compares as empty text and so is refused with 403
  // as well.
  if (task->value("assignee_id", "") != staff.value("id", "")) {
    return Reply::error(403, QStringLiteral("TASK_NOT_YOURS"), QStringLiteral("only the assignee can report"));
  }
  (*task)["status"] = status;
  (*task)["result_note"] = note;
  (*task)["overdue"] = false;
  return Reply::json(publicTask(*task));
}

// Parses the body anew on each call. A body that is no object reads as empty text, so a caller
// that must tell the two apart has to check the body itself, as the filing route does.
std::string bodyText(const Request& request, const char* key) {
  const nlohmann::json body = request.json();
  if (!body.is_object()) return {};
  return textOf(body, key);
}

}  // namespace

// The seed's "tasks" (each with the "staff_id" of whom it is meant for) and "tickets" (each with
// its "staff_id").
void addRequestsRoutes(DevService& service) {
  // The board: waiting, the staff member's doing, and the staff member's finished ones.
  service.route("GET", QStringLiteral("/me/tasks"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  // Created as arrays, so a column without tasks is sent as [] and not as null.
                  nlohmann::json waiting = nlohmann::json::array();
                  nlohmann::json doing = nlohmann::json::array();
                  nlohmann::json done = nlohmann::json::array();
                  for (const nlohmann::json& task : entriesWhere(seedOf(service).value("tasks", nlohmann::json()),
                                                                 "staff_id", QString::fromStdString(staff.value("id", "")))) {
                    // A task without a "status" counts as waiting; one with a status other than
                    // the two tested below lands in "done".
                    const std::string status = task.value("status", "CHO_NHAN");
                    if (status == "CHO_NHAN") waiting.push_back(publicTask(task));
                    else if (status == "DANG_LAM") doing.push_back(publicTask(task));
                    else done.push_back(publicTask(task));
                  }
                  // Finished tasks don't count: 2 waiting, 1 doing and 5 done give "open" 3.
                  const auto open = waiting.size() + doing.size();
                  return Reply::json({{"waiting", waiting}, {"doing", doing}, {"done", done}, {"open", open}});
                }));

  service.route("POST", QStringLiteral("/me/tasks/:id/claim"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* task = ownTask(service, request, staff);
                  if (!task) return taskNotFound();
                  // Tested before the waiting check, which would otherwise answer a task in
                  // progress with the plain TASK_NOT_AVAILABLE and lose the name of its assignee.
                  // The caller's own repeated claim ends here too.
                  if (holdsText(*task, "status", "DANG_LAM")) return taskAlreadyClaimed(*task);
                  if (!holdsText(*task, "status", "CHO_NHAN")) return taskNotAvailable();
                  (*task)["status"] = "DANG_LAM";
                  (*task)["assignee_id"] = staff.value("id", "");
                  (*task)["assignee_name"] = staff.value("full_name", "");
                  return Reply::json(publicTask(*task));
                }));

  service.route("POST", QStringLiteral("/me/tasks/:id/done"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* task = ownTask(service, request, staff);
                  if (!task) return taskNotFound();
                  // The note is optional here: without one, "result_note" becomes empty text.
                  return finishOwnTask(task, staff, "XONG", bodyText(request, "note"));
                }));

  service.route("POST", QStringLiteral("/me/tasks/:id/cant-do"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* task = ownTask(service, request, staff);
                  if (!task) return taskNotFound();
                  // Trimming makes a reason of blanks only count as none, and the trimmed text is
                  // what gets stored.
                  const std::string reason = QString::fromStdString(bodyText(request, "reason")).trimmed().toStdString();
                  // Comes before the status check in finishOwnTask, so an empty reason gives 400
                  // even for a task that is already finished.
                  if (reason.empty()) {
                    return Reply::error(400, QStringLiteral("TASK_REASON_REQUIRED"), QStringLiteral("a reason is required"));
                  }
                  return finishOwnTask(task, staff, "KHONG_LAM_DUOC", reason);
                }));

  service.route("GET", QStringLiteral("/me/tickets"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(entriesWhere(seedOf(service).value("tickets", nlohmann::json()),
                                                  "staff_id", QString::fromStdString(staff.value("id", ""))));
                }));

  // Files a pending request. A repeated "client_request_id" of the staff member with the same body
  // gives the request filed under it (200) without filing another; with another body it is
  // refused with 409 IDEMPOTENCY_CONFLICT.
  service.route(
      "POST", QStringLiteral("/me/tickets"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        const nlohmann::json body = request.json();
        const std::string title = bodyText(request, "title");
        // Must precede body.value() below, which throws on anything but an object. Trimming serves
        // the test only: a title of blanks is refused, while " Leave " is stored with its blanks.
        if (!body.is_object() || QString::fromStdString(title).trimmed().isEmpty()) {
          return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("title is required"));
        }
        nlohmann::json& tickets = requestsSection(service, "tickets");
        // Kept as JSON so its type can be tested: a missing key becomes null, and null or a number
        // is treated as no key, so such a request is filed anew each time.
        const nlohmann::json key = body.value("client_request_id", nlohmann::json());
        // The default is set before the comparison below, so a repeat that leaves the category out
        // matches an earlier request filed as "OTHER".
        const std::string category = bodyText(request, "category").empty() ? "OTHER" : bodyText(request, "category");
        const std::string text = bodyText(request, "body");
        if (key.is_string()) {
          for (const nlohmann::json& earlier : tickets) {
            // The key counts per staff member: the same key used by two people gives two requests.
            if (earlier.value("client_request_id", nlohmann::json()) != key ||
                earlier.value("staff_id", "") != staff.value("id", "")) {
              continue;
            }
            // The texts are compared exactly, so a title that differs by one blank is already a
            // conflict.
            if (earlier.value("category", "") != category || earlier.value("title", "") != title ||
                earlier.value("body", "") != text) {
              return Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                                  QStringLiteral("client_request_id was already used for a different request"));
            }
            // The entry is sent as it stands now, so a repeat after a withdrawal shows "CANCELLED"
            // and files nothing new.
            return Reply::json(earlier, 200);
          }
        }
        // The number comes from the count: with 3 entries stored the next id is "ticket-4".
        // Cancelling keeps the entry in the array, so the count doesn't fall back; removing
        // entries would make ids repeat.
        nlohmann::json created{{"id", QStringLiteral("ticket-%1").arg(tickets.size() + 1).toStdString()},
                               {"staff_id", staff.value("id", "")},
                               {"staff_name", staff.value("full_name", "")},
                               {"category", category},
                               {"title", title},
                               {"body", text},
                               {"status", "PENDING"},
                               {"created_at", serviceNow().toUTC().toString(Qt::ISODate).toStdString()}};
        // Stored only when usable, since the search above compares against this field.
        if (key.is_string()) created["client_request_id"] = key;
        tickets.push_back(created);
        return Reply::json(created, 201);
      }));

  // Withdraws a pending request of the staff member; 404 for none, 409 "TICKET_NOT_PENDING" for one
  // that is no longer pending.
  service.route("POST", QStringLiteral("/me/tickets/:id/cancel"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::string id = request.param(QStringLiteral("id")).toStdString();
                  // Loops by non-const reference so that the new status is written to the stored
                  // entry and not to a copy.
                  for (nlohmann::json& entry : requestsSection(service, "tickets")) {
                    if (entry.value("id", "") != id || entry.value("staff_id", "") != staff.value("id", "")) continue;
                    // A second withdrawal of the same request ends here, as its status is then
                    // "CANCELLED".
                    if (!holdsText(entry, "status", "PENDING")) {
                      return Reply::error(409, QStringLiteral("TICKET_NOT_PENDING"),
                                          QStringLiteral("the request is not pending"));
                    }
                    entry["status"] = "CANCELLED";
                    return Reply::json(entry);
                  }
                  // Reached for another person's request as well, which thus looks the same as an
                  // unknown id.
                  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such request"));
                }));
}

}  // namespace corvel::devservice
