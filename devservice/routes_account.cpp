#include "devservice/routes.h"

#include <QDateTime>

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

// ---- joining a store by invite code ----------------------------------------------------------
//
// The seed's "invites": each with its "code", "store_id", "status" ("ACTIVE", "USED",
// "REVOKED"), "expires_at", the position it offers ("position_name", "department_name",
// "salary_rate", "salary_mode", "salary_from_position", "job_description",
// "effective_permissions", "role") and "phone_required". A store may carry "staff_limit" and
// "plan_active" (false: no service plan). A join makes a new staff entry of the caller's person at
// the invite's store and answers with its tokens; the invite is spent.

constexpr int phoneLimit = 32;

// The platform account entry of the person, made on first use.
nlohmann::json& platformAccountEntryOf(DevService& service, const std::string& person) {
  nlohmann::json& accounts = service.state().data()["platform_accounts"];
  if (!accounts.is_array()) accounts = nlohmann::json::array();
  for (nlohmann::json& entry : accounts) {
    if (entry.is_object() && holdsText(entry, "person_id", person)) return entry;
  }
  accounts.push_back({{"person_id", person}});
  return accounts.back();
}

// A phone saved on the platform account, else one given on any employment of the person.
bool personHasPhone(const DevService& service, const std::string& person) {
  const nlohmann::json& data = service.state().data();
  const QString id = QString::fromStdString(person);
  for (const nlohmann::json& entry :
       entriesWhere(data.value("platform_accounts", nlohmann::json::array()), "person_id", id)) {
    if (entry.contains("has_phone") && entry["has_phone"].is_boolean()) return entry["has_phone"].get<bool>();
  }
  for (const nlohmann::json& entry : entriesWhere(data.value("staff", nlohmann::json::array()), "person_id", id)) {
    if (!textIn(entry, "phone").empty()) return true;
  }
  return false;
}

bool personHasIdentity(const DevService& service, const std::string& person) {
  const nlohmann::json& data = service.state().data();
  for (const nlohmann::json& entry : entriesWhere(data.value("platform_accounts", nlohmann::json::array()), "person_id",
                                                  QString::fromStdString(person))) {
    if (entry.contains("has_identity") && entry["has_identity"].is_boolean()) return entry["has_identity"].get<bool>();
  }
  return true;
}

// The person behind a staff entry; an entry without one stands for itself.
std::string personOf(const nlohmann::json& staff) {
  const std::string_view person = textIn(staff, "person_id");
  return person.empty() ? "person-of-" + std::string(textIn(staff, "id")) : std::string(person);
}

// The invite of the body's "code", or the refusal: 400 without a code, 404 for an unknown one,
// 409 for a spent or revoked one, 410 once it expired, 409 when the store has no plan.
struct InviteLookup {
  nlohmann::json* invite = nullptr;
  std::optional<Reply> refusal;
};

InviteLookup findInvite(DevService& service, const Request& request) {
  const std::optional<QString> code = request.jsonText("code");
  if (!code || code->trimmed().isEmpty()) {
    return {nullptr, Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("code is required"))};
  }
  nlohmann::json& invites = service.state().data()["invites"];
  if (!invites.is_array()) invites = nlohmann::json::array();
  nlohmann::json* invite = nullptr;
  for (nlohmann::json& entry : invites) {
    if (entry.is_object() && holdsText(entry, "code", code->toStdString())) invite = &entry;
  }
  if (!invite) {
    return {nullptr, Reply::error(404, QStringLiteral("INVITE_NOT_FOUND"), QStringLiteral("No such invite"))};
  }
  if (holdsText(*invite, "status", "USED")) {
    return {nullptr, Reply::error(409, QStringLiteral("INVITE_ALREADY_USED"), QStringLiteral("The invite was used"))};
  }
  if (holdsText(*invite, "status", "REVOKED")) {
    return {nullptr, Reply::error(409, QStringLiteral("INVITE_REVOKED"), QStringLiteral("The invite was revoked"))};
  }
  const QDateTime expires =
      QDateTime::fromString(QString::fromStdString(std::string(textIn(*invite, "expires_at"))), Qt::ISODate);
  if (expires.isValid() && expires < QDateTime::currentDateTimeUtc()) {
    return {nullptr, Reply::error(410, QStringLiteral("INVITE_EXPIRED"), QStringLiteral("The invite has expired"))};
  }
  const nlohmann::json* store =
      service.state().storeById(QString::fromStdString(std::string(textIn(*invite, "store_id"))));
  if (!store) {
    return {nullptr, Reply::error(404, QStringLiteral("INVITE_NOT_FOUND"), QStringLiteral("No such invite"))};
  }
  if (!store->value("plan_active", true)) {
    return {nullptr,
            Reply::error(409, QStringLiteral("STORE_PLAN_INACTIVE"), QStringLiteral("The store has no active plan"))};
  }
  return {invite, std::nullopt};
}

nlohmann::json invitePreviewReply(const DevService& service, const nlohmann::json& invite) {
  nlohmann::json reply = nlohmann::json::object();
  for (const char* key : {"position_name", "department_name", "salary_rate", "salary_mode", "salary_from_position",
                          "job_description", "effective_permissions", "role", "expires_at"}) {
    if (invite.contains(key)) reply[key] = invite[key];
  }
  if (const nlohmann::json* store =
          service.state().storeById(QString::fromStdString(std::string(textIn(invite, "store_id"))))) {
    reply["store_name"] = store->value("name", "");
  }
  return reply;
}

void addJoinStoreRoutes(DevService& service) {
  // Saves the phone on the person's platform account (all workplaces share it).
  service.route("PATCH", QStringLiteral("/me/account/contact"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::optional<QString> phone = request.jsonText("phone");
                  if (!phone || phone->trimmed().isEmpty()) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("phone is required"));
                  }
                  if (phone->trimmed().toUcs4().size() > phoneLimit) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("phone is too long"));
                  }
                  const std::string person = personOf(staff);
                  if (!personHasIdentity(service, person)) {
                    return Reply::error(409, QStringLiteral("NO_IDENTITY"),
                                        QStringLiteral("The account has no identity record"));
                  }
                  nlohmann::json& account = platformAccountEntryOf(service, person);
                  account["has_phone"] = true;
                  account["phone"] = phone->trimmed().toStdString();
                  return Reply::json({{"ok", true}});
                }));

  service.route("POST", QStringLiteral("/me/invite-preview"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json&) {
                  const InviteLookup found = findInvite(service, request);
                  if (found.refusal) return *found.refusal;
                  return Reply::json(invitePreviewReply(service, *found.invite));
                }));

  service.route(
      "POST", QStringLiteral("/me/join-store"),
      protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
        const InviteLookup found = findInvite(service, request);
        if (found.refusal) return *found.refusal;
        nlohmann::json& invite = *found.invite;
        const std::string storeId(textIn(invite, "store_id"));
        const std::string person = personOf(staff);
        nlohmann::json& all = service.state().data()["staff"];
        qsizetype storeStaff = 0;
        for (const nlohmann::json& entry : all) {
          if (!holdsText(entry, "store_id", storeId)) continue;
          if (holdsText(entry, "person_id", person)) {
            return Reply::error(409, QStringLiteral("ALREADY_IN_STORE"),
                                QStringLiteral("Already on this store's staff"));
          }
          ++storeStaff;
        }
        const nlohmann::json* store = service.state().storeById(QString::fromStdString(storeId));
        const auto limit = store ? store->find("staff_limit") : nlohmann::json::const_iterator();
        if (store && limit != store->end() && limit->is_number_integer() && storeStaff >= limit->get<qsizetype>()) {
          return Reply::error(409, QStringLiteral("STORE_STAFF_LIMIT"),
                              QStringLiteral("The store's plan has no room for more staff"));
        }
        if (invite.value("phone_required", false) && !personHasPhone(service, person)) {
          return Reply::error(409, QStringLiteral("PHONE_REQUIRED_TO_JOIN"),
                              QStringLiteral("A phone number is required"));
        }
        const QString id = QStringLiteral("staff-join-%1").arg(all.size() + 1);
        nlohmann::json entry = {
            {"id", id.toStdString()},
            {"person_id", person},
            {"store_id", storeId},
            {"full_name", staff.value("full_name", "")},
            {"email", staff.value("email", "")},
            {"role", invite.value("role", "staff")},
            {"position_name", invite.value("position_name", "")},
            {"must_change_password", false},
            {"terms_required", false},
            {"permissions", invite.value("effective_permissions", nlohmann::json::array())},
        };
        all.push_back(entry);
        invite["status"] = "USED";
        invite["used_by"] = id.toStdString();
        return Reply::json({
            {"access_token", service.state().issueAccessToken(id).toStdString()},
            {"refresh_token", service.state().issueRefreshToken(id).toStdString()},
            {"store_id", storeId},
            {"store_name", store ? store->value("name", "") : std::string()},
            {"role", entry["role"]},
        });
      }));
}

}  // namespace

// The seed's "employee_records" (each with its "staff_id") and "platform_accounts" (each with its
// "person_id"; the workplace count is that of the person's staff entries), and the join routes.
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
                  account.erase("phone");
                  account["has_phone"] = personHasPhone(service, person.toStdString());
                  account["workplace_count"] =
                      entriesWhere(data.value("staff", nlohmann::json::array()), "person_id", person).size();
                  return Reply::json(account);
                }));

  addJoinStoreRoutes(service);
}

}  // namespace corvel::devservice
