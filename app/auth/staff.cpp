#include "app/auth/staff.h"

#include <string>

namespace corvel {
namespace {

QString toQString(const nlohmann::json& value) {
  return QString::fromStdString(value.get_ref<const std::string&>());
}

[[noreturn]] void fail(const char* what, const char* key) {
  throw StaffParseError(std::string(what) + ": \"" + key + "\"");
}

const nlohmann::json& requireObject(const nlohmann::json& json, const char* what) {
  if (!json.is_object()) throw StaffParseError(std::string(what) + ": not a JSON object");
  return json;
}

// Null or missing: none. A text: the text. Anything else: the read fails.
std::optional<QString> optionalText(const nlohmann::json& json, const char* key, const char* what) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) fail(what, key);
  return toQString(*it);
}

QString requiredText(const nlohmann::json& json, const char* key, const char* what) {
  std::optional<QString> value = optionalText(json, key, what);
  if (!value) fail(what, key);
  return *value;
}

bool optionalBool(const nlohmann::json& json, const char* key, const char* what) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return false;
  if (!it->is_boolean()) fail(what, key);
  return it->get<bool>();
}

}  // namespace

Staff Staff::fromJson(const nlohmann::json& json) {
  static constexpr char what[] = "staff";
  requireObject(json, what);
  Staff staff;
  staff.id = requiredText(json, "id", what);
  (void)requiredText(json, "role", what);
  staff.storeId = optionalText(json, "store_id", what);
  if (staff.storeId && staff.storeId->isEmpty()) staff.storeId.reset();
  staff.fullName = optionalText(json, "full_name", what).value_or(QString());
  staff.email = optionalText(json, "email", what).value_or(QString());
  staff.mustChangePassword = optionalBool(json, "must_change_password", what);
  staff.storeName = optionalText(json, "store_name", what).value_or(QString());
  staff.personId = optionalText(json, "person_id", what).value_or(QString());
  staff.termsRequired = optionalBool(json, "terms_required", what);
  return staff;
}

std::optional<PermissionSet> readPermissionList(const nlohmann::json& reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto it = reply.find("permissions");
  if (it == reply.end() || !it->is_array()) return std::nullopt;
  PermissionSet permissions;
  for (const nlohmann::json& item : *it) {
    if (item.is_string()) permissions.insert(toQString(item));
  }
  return permissions;
}

LoginResult LoginResult::fromJson(const nlohmann::json& json) {
  static constexpr char what[] = "login reply";
  requireObject(json, what);
  LoginResult result;
  result.accessToken = requiredText(json, "access_token", what);
  result.refreshToken = optionalText(json, "refresh_token", what).value_or(QString());
  const auto staff = json.find("staff");
  if (staff == json.end()) fail(what, "staff");
  result.staff = Staff::fromJson(*staff);
  result.permissions = readPermissionList(json);
  return result;
}

MeResult MeResult::fromJson(const nlohmann::json& json) {
  return MeResult{Staff::fromJson(json), readPermissionList(json)};
}

}  // namespace corvel
