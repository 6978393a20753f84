#include "devservice/routes.h"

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
                  const nlohmann::json body = request.json();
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
                  account["workplace_count"] =
                      entriesWhere(data.value("staff", nlohmann::json::array()), "person_id", person).size();
                  return Reply::json(account);
                }));

  addTermsAcceptanceRoute(service);
}

}  // namespace corvel::devservice
