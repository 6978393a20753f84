#pragma once
// The answer of POST "/me/join-store": the token pair of the new workplace and its store's name.

#include <QString>
#include <nlohmann/json.hpp>

namespace corvel {

struct JoinStoreResult {
  QString accessToken;
  QString refreshToken;  // "" when missing or null
  QString storeName;

  // "access_token" is required; "store_id" and "role" must be texts when present and are not
  // kept. Anything else fails with JsonFormatError.
  static JoinStoreResult fromJson(const nlohmann::json& json);

  friend bool operator==(const JoinStoreResult&, const JoinStoreResult&) = default;
};

}  // namespace corvel
