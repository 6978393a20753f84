/*
 * Answers the routes on a signed-in person's own account: the employee record, the request to end
 * a job, deleting the platform account, accepting the terms and joining a store by invite. The
 * handlers run behind protectedRoute() and check their input before they change a record, so a
 * refusal leaves the records as they were. Two keys tie the seed's sections together: "staff_id"
 * stands for one job at one store, while "person_id" stands for the human who may hold several
 * jobs and owns the platform account.
 */
#include "devservice/routes.h"

#include "devservice/routes_auth_google.h"
#include "devservice/service_clock.h"

#include <QDateTime>
#include <set>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace corvel::devservice {
namespace {

// The first record wins if two carry the same "staff_id". The pointer leads into `records` and
// holds only until that list changes.
const nlohmann::json* recordOfStaff(const nlohmann::json& records, const nlohmann::json& staff) {
  for (const nlohmann::json& record : records) {
    if (record.is_object() && record.value("staff_id", "") == staff.value("id", "")) return &record;
  }
  return nullptr;
}

// The seed's record of the staff member in "employee_records"; nullptr when the store made none.
// The reader's form reads the document in place: the writer's copies the whole of it first while a
// large reply still holds it.
const nlohmann::json* employeeRecordOf(const DevService& service, const nlohmann::json& staff) {
  // On a const document operator[] needs the key to be there, so the section is looked up with
  // find() and a missing one gives nullptr.
  const nlohmann::json& seed = seedOf(service);
  const auto records = seed.find("employee_records");
  return records != seed.end() && records->is_array() ? recordOfStaff(*records, staff) : nullptr;
}

// The writer's form: operator[] inserts a missing section, and anything that is no list is
// replaced by an empty one, which then holds no record. The result may be edited in place.
nlohmann::json* employeeRecordOf(DevService& service, const nlohmann::json& staff) {
  nlohmann::json& records = service.state().data()["employee_records"];
  if (!records.is_array()) records = nlohmann::json::array();
  return const_cast<nlohmann::json*>(recordOfStaff(records, staff));
}

// Takes its own copy, so erasing the key that links the record to its staff entry leaves the
// seed's record intact.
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
  // operator[] inserts a null for a missing key, which the test below turns into a list, so
  // callers may loop over it or push to it straight away.
  nlohmann::json& requests = service.state().data()["deletion_requests"];
  if (!requests.is_array()) requests = nlohmann::json::array();
  return requests;
}

nlohmann::json* latestDeletionRequestOf(DevService& service, const nlohmann::json& staff) {
  nlohmann::json& requests = deletionRequestsSection(service);
  // New requests are appended, so walking from the back meets the latest first. Older ones stay as
  // history and are not looked at.
  for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
    if (it->is_object() && it->value("staff_id", "") == staff.value("id", "")) return &*it;
  }
  return nullptr;
}

nlohmann::json deletionRequestReply(const nlohmann::json& request) {
  nlohmann::json reply{{"pending", request.value("status", "") == "PENDING"}};
  // Each of these keys is in the reply, null when the entry lacks it, so the shape stays the same.
  // The reason and the staff id are left out.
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
    // Request::json() throws on a broken body. The null given instead fails the is_object() test
    // that callers make, so broken JSON and JSON of the wrong kind get the same 400.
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
    // All jobs of the person are tried, since each staff entry may hold its own password; one
    // match is enough.
    if (!entry.is_object() || entry.value("person_id", "") != person) continue;
    // An empty secret is turned away before the comparison, as it would match an entry whose
    // stored password is empty.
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
  // The entries to keep are copied to a new list that replaces the old one, so pointers and
  // references into the section are dead afterwards. With the values s1 and s2, a list of s1, s3,
  // s2 keeps only s3.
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
                  // A withdrawn request is still found and answered, with "pending" false; the 404
                  // means that there is none at all.
                  const nlohmann::json* request = latestDeletionRequestOf(service, staff);
                  if (!request) {
                    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no deletion request"));
                  }
                  return Reply::json(deletionRequestReply(*request));
                }));

  service.route("POST", QStringLiteral("/me/account/deletion-request"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const nlohmann::json body = jsonBodyOf(request);
                  // The order matters: `body` is const, so operator[] may be used only after
                  // contains() has found the key. An empty reason is still a text and passes.
                  if (!body.is_object() || !body.contains("reason") || !body["reason"].is_string()) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("reason must be a text"));
                  }
                  if (staff.value("store_id", "").empty()) {
                    return Reply::error(409, QStringLiteral("NO_STORE_TO_DECIDE"),
                                        QStringLiteral("no store to decide the request"));
                  }
                  const nlohmann::json* latest = latestDeletionRequestOf(service, staff);
                  // At most one request waits per staff entry. After a withdrawal a new one may
                  // follow, as only the latest entry's status counts.
                  if (latest && latest->value("status", "") == "PENDING") {
                    return Reply::error(409, QStringLiteral("DELETION_REQUEST_PENDING"),
                                        QStringLiteral("a request is already waiting"));
                  }
                  // The id is "dr-" and the first 12 of the UUID's 32 hex digits, 15 characters in
                  // all.
                  nlohmann::json created{
                      {"id", "dr-" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString()},
                      {"staff_id", staff.value("id", "")},
                      {"status", "PENDING"},
                      {"reason", body["reason"]},
                      {"created_at", serviceNow().toUTC().toString(Qt::ISODate).toStdString()},
                      {"decided_at", nullptr},
                      {"note", nullptr}};
                  // Appending may move the list's entries, so `latest` must not be read from here
                  // on; the reply is made from `created`.
                  deletionRequestsSection(service).push_back(created);
                  return Reply::json(deletionRequestReply(created), 201);
                }));

  service.route("DELETE", QStringLiteral("/me/account/deletion-request"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  nlohmann::json* latest = latestDeletionRequestOf(service, staff);
                  // Only a waiting request can be withdrawn, so a second DELETE finds "WITHDRAWN"
                  // and gets the 404. The entry itself stays in the list for GET to report.
                  if (!latest || latest->value("status", "") != "PENDING") {
                    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no pending request"));
                  }
                  (*latest)["status"] = "WITHDRAWN";
                  (*latest)["decided_at"] = serviceNow().toUTC().toString(Qt::ISODate).toStdString();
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
                  // A copy, because the staff entries are erased further down while the person's
                  // id is still needed to remove the platform account.
                  const std::string person = staff.value("person_id", "");
                  const nlohmann::json* account = platformAccountOf(service, person);
                  // The rules for a person without a platform account entry: the password is the
                  // single method and an identity is assumed. An entry that lacks one of these
                  // keys gets the same defaults through value() below.
                  const nlohmann::json fallback{{"reauth_methods", {"password"}}, {"has_identity", true}};
                  const nlohmann::json& found = account ? *account : fallback;
                  if (!found.value("has_identity", true)) {
                    return Reply::error(409, QStringLiteral("NO_PLATFORM_IDENTITY"),
                                        QStringLiteral("the account has no platform identity"));
                  }
                  const nlohmann::json methods = found.value("reauth_methods", nlohmann::json::array({"password"}));
                  // The match is exact and letter case counts: "Password" is refused where the
                  // list holds "password".
                  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
                    return Reply::error(403, QStringLiteral("REAUTH_METHOD_NOT_ALLOWED"),
                                        QStringLiteral("that method is not the account's"));
                  }
                  const nlohmann::json& system = service.state().data()["system"];
                  // value() throws on anything but an object, hence the test; without the section
                  // or the key no method is paused. The pause comes before the secret, so a paused
                  // method answers 503 even with the right password.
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
                  // Asked only after the secret held, so a caller who failed that proof learns
                  // nothing of the store's ownership. No record has been changed up to here.
                  if (found.value("sole_owner_of_active_store", false)) {
                    return Reply::error(409, QStringLiteral("OWNER_MUST_HANDLE_STORE"),
                                        QStringLiteral("the only owner of an active store"));
                  }
                  nlohmann::json& data = service.state().data();
                  // The ids are gathered before anything is erased: employee records and deletion
                  // requests name only the staff id, so their link to the person is lost with the
                  // staff entries. Someone with the jobs s1 and s4 loses the rows of both.
                  std::set<std::string> staffIds;
                  for (const nlohmann::json& entry : data["staff"]) {
                    if (entry.is_object() && entry.value("person_id", "") == person) {
                      staffIds.insert(entry.value("id", ""));
                    }
                  }
                  // Tokens are revoked by staff id, not by person, so the person's jobs at other
                  // stores are covered one by one.
                  for (const std::string& id : staffIds) service.state().revokeAllTokensOf(QString::fromStdString(id));
                  // From here on `staff` must not be read, as the entry it refers to may go with
                  // the old list; the same holds for `account` and `found` once their section is
                  // replaced.
                  eraseEntries(data["staff"], "id", staffIds);
                  eraseEntries(data["employee_records"], "staff_id", staffIds);
                  eraseEntries(data["deletion_requests"], "staff_id", staffIds);
                  eraseEntries(data["platform_accounts"], "person_id", {person});
                  return Reply::empty(204);
                }));
}

// Whether the body's `key` is the JSON value true.
bool ticked(const nlohmann::json& body, const char* key) {
  // The text "true" or the number 1 does not count. The type is tested first because get<bool>()
  // throws on anything but a boolean.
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
                  // `staff` is const, so its entry is sought again by id in the writable seed.
                  for (nlohmann::json& entry : service.state().data()["staff"]) {
                    if (!entry.is_object() || entry.value("id", "") != staff.value("id", "")) continue;
                    // Cleared before the reply is built, since signInReply() copies the entry and
                    // the client then reads the flag as false.
                    entry["terms_required"] = false;
                    return signInReply(service.state(), entry);
                  }
                  return unauthorized();
                }));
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
  // The new entry holds only the person. Its absent keys read as their defaults elsewhere, so it
  // changes no answer until the caller fills it. The reference given back holds only until the
  // list changes again.
  accounts.push_back({{"person_id", person}});
  return accounts.back();
}

// A phone saved on the platform account, else one given on any employment of the person.
bool personHasPhone(const DevService& service, const std::string& person) {
  const nlohmann::json& data = service.state().data();
  const QString id = QString::fromStdString(person);
  for (const nlohmann::json& entry :
       entriesWhere(data.value("platform_accounts", nlohmann::json::array()), "person_id", id)) {
    // The first entry with a boolean decides even when it is false: "has_phone" false beats a
    // phone on a staff entry. Without the flag the search goes on to the employments.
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
  // No entry, or one without the flag, counts as having an identity, the same default that the
  // deletion route and GET "/me/account" use.
  return true;
}

// The person behind a staff entry; an entry without one stands for itself.
std::string personOf(const nlohmann::json& staff) {
  const std::string_view person = textIn(staff, "person_id");
  // An entry with the id "s7" and no person gives "person-of-s7". The name is the same on each
  // call, so a platform account made under it is found again.
  return person.empty() ? "person-of-" + std::string(textIn(staff, "id")) : std::string(person);
}

// The invite of the body's "code", or the refusal: 400 without a code, 404 for an unknown one,
// 409 for a spent or revoked one, 410 once it expired, 409 when the store has no plan.
struct InviteLookup {
  // findInvite() sets this, a pointer into the seed's "invites", only when it gives no refusal, so
  // callers must test `refusal` before they follow it.
  nlohmann::json* invite = nullptr;
  std::optional<Reply> refusal;
};

InviteLookup findInvite(DevService& service, const Request& request) {
  // Broken JSON, a missing key and a value that is no text all give none here, so they end in the
  // same 400 as a blank code.
  const std::optional<QString> code = request.jsonText("code");
  if (!code || code->trimmed().isEmpty()) {
    return {nullptr, Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("code is required"))};
  }
  nlohmann::json& invites = service.state().data()["invites"];
  if (!invites.is_array()) invites = nlohmann::json::array();
  nlohmann::json* invite = nullptr;
  for (nlohmann::json& entry : invites) {
    // The loop runs on after a match, so of several invites with the same code the last one
    // counts.
    if (entry.is_object() && holdsText(entry, "code", code->toStdString())) invite = &entry;
  }
  if (!invite) {
    return {nullptr, Reply::error(404, QStringLiteral("INVITE_NOT_FOUND"), QStringLiteral("No such invite"))};
  }
  // The status is tested ahead of the date: a used invite that has also expired answers 409, not
  // 410.
  if (holdsText(*invite, "status", "USED")) {
    return {nullptr, Reply::error(409, QStringLiteral("INVITE_ALREADY_USED"), QStringLiteral("The invite was used"))};
  }
  if (holdsText(*invite, "status", "REVOKED")) {
    return {nullptr, Reply::error(409, QStringLiteral("INVITE_REVOKED"), QStringLiteral("The invite was revoked"))};
  }
  const QDateTime expires =
      QDateTime::fromString(QString::fromStdString(std::string(textIn(*invite, "expires_at"))), Qt::ISODate);
  // An invite with a missing or unreadable "expires_at" does not expire. One that ends at
  // 10:00:00Z still holds at that very instant and is refused just after it.
  if (expires.isValid() && expires < serviceNow().toUTC()) {
    return {nullptr, Reply::error(410, QStringLiteral("INVITE_EXPIRED"), QStringLiteral("The invite has expired"))};
  }
  const nlohmann::json* store =
      service.state().storeById(QString::fromStdString(std::string(textIn(*invite, "store_id"))));
  // An invite to a store that the seed does not hold answers like an unknown code.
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
  // Only the keys named here are copied, so the invite's code, status and store id stay out of the
  // preview. A key that the invite lacks is left out, not sent as null.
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
                  // toUcs4() counts code points, not UTF-16 units, so a character that takes two
                  // units counts once. After trimming, 32 pass and 33 are refused.
                  if (phone->trimmed().toUcs4().size() > phoneLimit) {
                    return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("phone is too long"));
                  }
                  const std::string person = personOf(staff);
                  if (!personHasIdentity(service, person)) {
                    return Reply::error(409, QStringLiteral("NO_IDENTITY"),
                                        QStringLiteral("The account has no identity record"));
                  }
                  nlohmann::json& account = platformAccountEntryOf(service, person);
                  // personHasPhone() reads this flag first, so an invite with "phone_required" now
                  // accepts the person. GET "/me/account" reports the flag but drops the number.
                  account["has_phone"] = true;
                  account["phone"] = phone->trimmed().toStdString();
                  return Reply::json({{"ok", true}});
                }));

  service.route("POST", QStringLiteral("/me/invite-preview"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json&) {
                  // Runs the same invite checks as the join but spends nothing. The join may still
                  // refuse because of the person or the store's staff limit.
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
          // One job per person and store: a match ends the count at once and is refused before the
          // limit is looked at.
          if (holdsText(entry, "person_id", person)) {
            return Reply::error(409, QStringLiteral("ALREADY_IN_STORE"),
                                QStringLiteral("Already on this store's staff"));
          }
          ++storeStaff;
        }
        const nlohmann::json* store = service.state().storeById(QString::fromStdString(storeId));
        // Without a store this is a blank iterator that must not be compared, which is why the
        // condition below tests `store` first.
        const auto limit = store ? store->find("staff_limit") : nlohmann::json::const_iterator();
        // A limit that is missing or no integer means no limit. With "staff_limit" 5, a store of 4
        // takes one more and a store of 5 refuses.
        if (store && limit != store->end() && limit->is_number_integer() && storeStaff >= limit->get<qsizetype>()) {
          return Reply::error(409, QStringLiteral("STORE_STAFF_LIMIT"),
                              QStringLiteral("The store's plan has no room for more staff"));
        }
        // Refused before the invite is spent, so the person can save a phone with PATCH
        // "/me/account/contact" and send the same code again.
        if (invite.value("phone_required", false) && !personHasPhone(service, person)) {
          return Reply::error(409, QStringLiteral("PHONE_REQUIRED_TO_JOIN"),
                              QStringLiteral("A phone number is required"));
        }
        // Counts the whole staff list, not just this store's, and before the new entry is added: 7
        // entries give "staff-join-8".
        const QString id = QStringLiteral("staff-join-%1").arg(all.size() + 1);
        // Name and e-mail come from the caller's present job, role and position from the invite.
        // No password is set, so reauthSecretHolds() can match one only on the person's other
        // entries.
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
        // Appending may move the list's entries, so `staff` must not be read after this. What is
        // needed of it is already in `entry`, which the reply still uses.
        all.push_back(entry);
        invite["status"] = "USED";
        invite["used_by"] = id.toStdString();
        // The tokens belong to the new staff entry; those of the job the caller came from are not
        // revoked here.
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
                  // as_const picks the reading overload; the other one would insert a missing
                  // section on a plain GET.
                  const nlohmann::json* record = employeeRecordOf(std::as_const(service), staff);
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
                  // All three keys are tested before the first is written: a good phone beside a
                  // numeric address changes neither. Other keys in the body are ignored.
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
                  // These are defaults, over which the person's entry is laid key by key. With an
                  // entry that only says "has_identity" false, the methods stay ["password"].
                  nlohmann::json account{{"reauth_methods", nlohmann::json::array({"password"})},
                                         {"has_identity", true},
                                         {"has_phone", false}};
                  const nlohmann::json& data = service.state().data();
                  for (const nlohmann::json& entry :
                       entriesWhere(data.value("platform_accounts", nlohmann::json::array()), "person_id", person)) {
                    account.update(entry);
                  }
                  // update() brought in the whole entry, so the keys that are not meant for the
                  // client are taken out again.
                  account.erase("person_id");
                  account.erase("phone");
                  // Set after the merge, over whatever the entry said, so that a phone given on a
                  // staff entry can count as well.
                  account["has_phone"] = personHasPhone(service, person.toStdString());
                  account.erase("sole_owner_of_active_store");
                  account["workplace_count"] =
                      entriesWhere(data.value("staff", nlohmann::json::array()), "person_id", person).size();
                  return Reply::json(account);
                }));

  addDeletionRoutes(service);
  addTermsAcceptanceRoute(service);
  addJoinStoreRoutes(service);
}

}  // namespace corvel::devservice
