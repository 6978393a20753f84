#pragma once
// The signed-in staff member and the replies that carry one. The readers are strict: a required
// key that is missing, or any listed key holding a value of another type, fails the read with
// JsonFormatError, and the request that carried the reply fails as a whole.

#include "app/core/json/json_reader.h"

#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

// One person's employment at one store.
struct Staff {
  QString id;                      // the staff id of this employment
  std::optional<QString> storeId;  // absent (also for "") when the person has no store
  QString fullName;
  QString email;
  bool mustChangePassword = false;
  QString storeName;
  QString personId;  // the person behind the employment
  bool termsRequired = false;

  // "role" must be a text, although its value is not kept.
  static Staff fromJson(const nlohmann::json& json);

  friend bool operator==(const Staff&, const Staff&) = default;
};

using PermissionSet = QSet<QString>;

// The "permissions" of a reply: the text items of a list (other items dropped); absent when the
// value is not a list or missing, which tells the session to fetch the permissions itself.
std::optional<PermissionSet> readPermissionList(const nlohmann::json& reply);

// The reply of every sign-in, registration, terms acceptance and workplace switch.
struct LoginResult {
  QString accessToken;
  QString refreshToken;  // "" when missing or null
  Staff staff;
  std::optional<PermissionSet> permissions;

  static LoginResult fromJson(const nlohmann::json& json);
};

// The reply of GET "/auth/me": the staff keys at the top level, and "permissions".
struct MeResult {
  Staff staff;
  std::optional<PermissionSet> permissions;

  static MeResult fromJson(const nlohmann::json& json);
};

}  // namespace corvel
