/*
 * Reads the join answer through JsonReader; a missing access token throws, while the two results
 * assigned to nothing are read only for their type check.
 */
#include "app/auth/join_store_result.h"

#include "app/core/json/json_reader.h"

namespace corvel {

JoinStoreResult JoinStoreResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("JoinStoreResult"));
  JoinStoreResult result;
  result.accessToken = in.requiredText("access_token");
  result.refreshToken = in.text("refresh_token");
  result.storeName = in.text("store_name");
  (void)in.optionalText("store_id");
  (void)in.optionalText("role");
  return result;
}

}  // namespace corvel
