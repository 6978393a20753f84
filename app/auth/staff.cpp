/*
 * Turns server replies into Staff, LoginResult and MeResult. Both replies share Staff::fromJson,
 * which is strict, and readPermissionList, which returns an absent value instead of failing.
 */
#include "app/auth/staff.h"

#include <string>

namespace corvel {

Staff Staff::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("Staff"));
  Staff staff;
  staff.id = in.requiredText("id");
  (void)in.requiredText("role");
  staff.storeId = in.optionalText("store_id");
  // CurrentStaff::hasStore only asks whether the optional is filled, so an empty text has to be
  // cleared here.
  if (staff.storeId && staff.storeId->isEmpty()) staff.storeId.reset();
  staff.fullName = in.text("full_name");
  staff.email = in.text("email");
  staff.mustChangePassword = in.boolean("must_change_password");
  staff.storeName = in.text("store_name");
  staff.personId = in.text("person_id");
  staff.termsRequired = in.boolean("terms_required");
  return staff;
}

std::optional<PermissionSet> readPermissionList(const nlohmann::json& reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto it = reply.find("permissions");
  if (it == reply.end() || !it->is_array()) return std::nullopt;
  PermissionSet permissions;
  // A list ["a", 7, "a"] gives a set with one entry. An empty list gives an empty set, which is
  // not the same as an absent one.
  for (const nlohmann::json& item : *it) {
    if (item.is_string()) permissions.insert(QString::fromStdString(item.get_ref<const std::string&>()));
  }
  return permissions;
}

LoginResult LoginResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("LoginResult"));
  LoginResult result;
  result.accessToken = in.requiredText("access_token");
  result.refreshToken = in.text("refresh_token");
  result.staff = Staff::fromJson(in.required("staff"));
  // Read from the whole reply, because the permissions stand beside "staff", not inside it.
  result.permissions = readPermissionList(json);
  return result;
}

MeResult MeResult::fromJson(const nlohmann::json& json) {
  return MeResult{Staff::fromJson(json), readPermissionList(json)};
}

}  // namespace corvel
