#include "devservice/routes.h"

#include "devservice/routes_auth_google.h"

#include <QDateTime>
#include <set>
#include <QUuid>
#include <algorithm>

namespace corvel::devservice {
namespace {

// The seed's record of the staff member in "employee_records"; nullptr when the store made none.
nlohmann::json* employeeRecordOf(DevService& service, const nlohmann::json& staff) {
  nlohmann::json& records = service.state().data()["employee_records"];
  if (!records.is_array()) records = nlohmann::json::array();
  for (nlohmann::json& record : records) {
    if (record.is_object() && record.value("staff_id", "") == staff.value("id", "")) return &record;
  }
  return nullptr;
}

nlohmann::json employeeRecordReply(nlohmann::json record) {
  record.erase("staff_id");
  return record;
}

Reply noEmployeeRecord() {
  return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no employee record"));
}


// The staff member's requests to end their job (the seed's "deletion_requests", each with its
// "staff_id"), the latest last.
nlohmann::json& deletionRequestsSection(DevService& service) {
  nlohmann::json& requests = service.state().data()["deletion_requests"];
  if (!requests.is_array()) requests = nlohmann::json::array();
  return requests;
}

nlohmann::json* latestDeletionRequestOf(DevService& service, const nlohmann::json& staff) {
  nlohmann::json& requests = deletionRequestsSection(service);
  for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
    if (it->is_object() && it->value("staff_id", "") == staff.value("id", "")) return &*it;
  }
  return nullptr;
}

nlohmann::json deletionRequestReply(const nlohmann::json& request) {
  nlohmann::json reply{{"pending", request.value("status", "") == "PENDING"}};
  for (const char* key : {"id", "status", "created_at", "decided_at", "note"}) {
    reply[key] = request.contains(key) ? request[key] : nlohmann::json(nullptr);
  }
  return reply;
}

// The seed's "platform_accounts" entry of the person; nullptr when there is none.
nlohmann::json* platformAccountOf(DevService& service, const std::string& person) {
  nlohmann::json& accounts = service.state().data()["platform_accounts"];
  if (!accounts.is_array()) return nullptr;
  for (nlohmann::json& account : accounts) {
    if (account.is_object() && account.value("person_id", "") == person) return &account;
  }
  return nullptr;
}

// The request's body; null when it is not JSON.
nlohmann::json jsonBodyOf(const Request& request) {
  try {
    return request.json();
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

// Whether the secret proves the person for the method: the password of one of their staff
// entries, or the Google ID token that the stand-in's Google sign-in gives for their e-mail.
bool reauthSecretHolds(DevService& service, const std::string& person, const std::string& method,
                       const std::string& secret) {
  const nlohmann::json& staffList = service.state().data()["staff"];
  for (const nlohmann::json& entry : staffList) {
    if (!entry.is_object() || entry.value("person_id", "") != person) continue;
    if (method == "password" && entry.contains("password") && !secret.empty() &&
        entry.value("password", "") == secret) {
      return true;
    }
    if (method == "google" && secret == googleSeedIdToken && entry.value("email", "") == "demo@corvel.vn") return true;
  }
  return false;
}

// Removes every entry of `section` whose `key` is one of `values`.
void eraseEntries(nlohmann::json& section, const char* key, const std::set<std::string>& values) {
  if (!section.is_array()) return;
  nlohmann::json kept = nlohmann::json::array();
  for (const nlohmann::json& entry : section) {
    if (!entry.is_object() || values.count(entry.value(key, "")) == 0) kept.push_back(entry);
  }
  section = std::move(kept);
}

// The request to end a job at the store, and the deletion of the whole platform account. An account
// entry may say "sole_owner_of_active_store": true (the person is the only owner of a store still
// open); the "system" section's "reauth_paused" lists the methods paused on the server. A deleted
// account lives only in memory: a restart reads the seed again.
void addDeletionRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/account/deletion-request"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  const nlohmann::json* request = latestDeletionRequestOf(service, staff);
                  if (!request) {
                    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no deletion request"));
                  }
                  return Reply::json(deletionRequestReply(*request));
                }));

  service.route("POST", QStringLiteral("/me/account/deletion-request"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = jsonBodyOf(request);
                  if (!body.is_object() || !body.contains("reason") || !body["reason"].is_string()) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("reason must be a text"));
                  }
                  if (staff.value("store_id", "").empty()) {
                    return Reply::error(409, QStringLiteral("NO_STORE_TO_DECIDE"),
                                        QStringLiteral("no store to decide the request"));
                  }
                  const nlohmann::json* latest = latestDeletionRequestOf(service, staff);
                  if (latest && latest->value("status", "") == "PENDING") {
                    return Reply::error(409, QStringLiteral("DELETION_REQUEST_PENDING"),
                                        QStringLiteral("a request is already waiting"));
                  }
                  nlohmann::json created{
                      {"id", "dr-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString()},
                      {"staff_id", staff.value("id", "")},
                      {"status", "PENDING"},
                      {"reason", body["reason"]},
                      {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                      {"decided_at", nullptr},
                      {"note", nullptr}};
                  deletionRequestsSection(service).push_back(created);
                  return Reply::json(deletionRequestReply(created), 201);
                }));

  service.route("DELETE", QStringLiteral("/me/account/deletion-request"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  nlohmann::json* latest = latestDeletionRequestOf(service, staff);
                  if (!latest || latest->value("status", "") != "PENDING") {
                    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no pending request"));
                  }
                  (*latest)["status"] = "WITHDRAWN";
                  (*latest)["decided_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
                  return Reply::json({{"success", true}});
                }));

  service.route("DELETE", QStringLiteral("/me/account"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = jsonBodyOf(request);
                  if (!body.is_object() || !body.contains("reauth_method") || !body["reauth_method"].is_string() ||
                      !body.contains("reauth_secret") || !body["reauth_secret"].is_string()) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                        QStringLiteral("reauth_method and reauth_secret must be texts"));
                  }
                  const std::string method = body["reauth_method"].get<std::string>();
                  const std::string secret = body["reauth_secret"].get<std::string>();
                  const std::string person = staff.value("person_id", "");
                  const nlohmann::json* account = platformAccountOf(service, person);
                  const nlohmann::json fallback{{"reauth_methods", {"password"}}, {"has_identity", true}};
                  const nlohmann::json& found = account ? *account : fallback;
                  if (!found.value("has_identity", true)) {
                    return Reply::error(409, QStringLiteral("NO_PLATFORM_IDENTITY"),
                                        QStringLiteral("the account has no platform identity"));
                  }
                  const nlohmann::json methods = found.value("reauth_methods", nlohmann::json::array({"password"}));
                  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
                    return Reply::error(403, QStringLiteral("REAUTH_METHOD_NOT_ALLOWED"),
                                        QStringLiteral("that method is not the account's"));
                  }
                  const nlohmann::json& system = service.state().data()["system"];
                  const nlohmann::json paused =
                      system.is_object() ? system.value("reauth_paused", nlohmann::json::array()) : nlohmann::json::array();
                  if (std::find(paused.begin(), paused.end(), method) != paused.end()) {
                    return Reply::error(503, QStringLiteral("REAUTH_PROVIDER_DISABLED"),
                                        QStringLiteral("that method is paused"));
                  }
                  if (!reauthSecretHolds(service, person, method, secret)) {
                    return method == "password"
                               ? Reply::error(401, QStringLiteral("REAUTH_WRONG_PASSWORD"), QStringLiteral("wrong password"))
                               : Reply::error(401, QStringLiteral("REAUTH_IDENTITY_MISMATCH"),
                                              QStringLiteral("not this account"));
                  }
                  if (found.value("sole_owner_of_active_store", false)) {
                    return Reply::error(409, QStringLiteral("OWNER_MUST_HANDLE_STORE"),
                                        QStringLiteral("the only owner of an active store"));
                  }
                  nlohmann::json& data = service.state().data();
                  std::set<std::string> staffIds;
                  for (const nlohmann::json& entry : data["staff"]) {
                    if (entry.is_object() && entry.value("person_id", "") == person) {
                      staffIds.insert(entry.value("id", ""));
                    }
                  }
                  for (const std::string& id : staffIds) service.state().revokeAllTokensOf(QString::fromStdString(id));
                  eraseEntries(data["staff"], "id", staffIds);
                  eraseEntries(data["employee_records"], "staff_id", staffIds);
                  eraseEntries(data["deletion_requests"], "staff_id", staffIds);
                  eraseEntries(data["platform_accounts"], "person_id", {person});
                  return Reply::empty(204);
// Whether the body's `key` is the JSON value true.
bool ticked(const nlohmann::json& body, const char* key) {
  const auto found = body.find(key);
  return found != body.end() && found->is_boolean() && found->get<bool>();
}

// POST "/me/terms/accept" with {"accepted_terms": true, "accepted_privacy": true}: the staff
// member's terms flag is cleared, and the reply is a new sign-in (new tokens, the staff entry, its
// permissions). 400 "TERMS_NOT_ACCEPTED" unless both are true.
void addTermsAcceptanceRoute(DevService& service) {
  service.route("POST", QStringLiteral("/me/terms/accept"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = jsonBodyOf(request);
                  if (!body.is_object() || !ticked(body, "accepted_terms") || !ticked(body, "accepted_privacy")) {
                    return Reply::error(400, QStringLiteral("TERMS_NOT_ACCEPTED"),
                                        QStringLiteral("Both consents are required"));
                  }
                  for (nlohmann::json& entry : service.state().data()["staff"]) {
                    if (!entry.is_object() || entry.value("id", "") != staff.value("id", "")) continue;
                    entry["terms_required"] = false;
                    return signInReply(service.state(), entry);
                  }
                  return unauthorized();
                }));
}

}  // namespace

// The seed's "employee_records" (each with its "staff_id") and "platform_accounts" (each with its
// "person_id"; the workplace count is that of the person's staff entries).
void addAccountRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/me/employee"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  const nlohmann::json* record = employeeRecordOf(service, staff);
                  return record ? Reply::json(employeeRecordReply(*record)) : noEmployeeRecord();
                }));

  // Changes only the contact keys that the body gives, each a text.
  service.route("PATCH", QStringLiteral("/me/employee"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  nlohmann::json* record = employeeRecordOf(service, staff);
                  if (!record) return noEmployeeRecord();
                  const nlohmann::json body = request.json();
                  if (!body.is_object()) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("an object"));
                  }
                  for (const char* key : {"phone", "national_id", "address"}) {
                    if (body.contains(key) && !body[key].is_string()) {
                      return Reply::error(400, QStringLiteral("VALIDATION_ERROR"),
                                          QString::fromLatin1(key) + QStringLiteral(" must be a text"));
                    }
                  }
                  for (const char* key : {"phone", "national_id", "address"}) {
                    if (body.contains(key)) (*record)[key] = body[key];
                  }
                  return Reply::json(employeeRecordReply(*record));
                }));

  service.route("GET", QStringLiteral("/me/account"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  const QString person = QString::fromStdString(staff.value("person_id", ""));
                  nlohmann::json account{{"reauth_methods", nlohmann::json::array({"password"})},
                                         {"has_identity", true},
                                         {"has_phone", false}};
                  const nlohmann::json& data = service.state().data();
                  for (const nlohmann::json& entry :
                       entriesWhere(data.value("platform_accounts", nlohmann::json::array()), "person_id", person)) {
                    account.update(entry);
                  }
                  account.erase("person_id");
                  account.erase("sole_owner_of_active_store");
                  account["workplace_count"] =
                      entriesWhere(data.value("staff", nlohmann::json::array()), "person_id", person).size();
                  return Reply::json(account);
                }));

  addDeletionRoutes(service);
  addTermsAcceptanceRoute(service);
}

}  // namespace corvel::devservice
