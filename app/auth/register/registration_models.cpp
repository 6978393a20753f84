/*
 * Turns the replies of the OAuth start and of the e-mail code request into plain structs, reading
 * both through a JsonReader that is given the struct's name.
 */
#include "app/auth/register/registration_models.h"

#include "app/core/json/json_reader.h"

#include <algorithm>

namespace corvel {

OAuthStartResult OAuthStartResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("OAuthStartResult"));
  const QString status = in.text("status");
  OAuthStartResult result;
  // An existing account ends the parse here: ticket, e-mail and name are not read, so those fields
  // keep their defaults.
  if (status == QLatin1String("EXISTS")) {
    result.exists = true;
    return result;
  }
  if (status != QLatin1String("NEW"))
    throw OAuthStartFormatError(QStringLiteral("oauth/start: trạng thái lạ ") + status);
  result.ticket = in.text("ticket");
  if (result.ticket.isEmpty()) throw OAuthStartFormatError(QStringLiteral("oauth/start: NEW mà không có ticket"));
  result.email = in.text("email");
  result.isPrivateEmail = in.boolean("is_private_email");
  result.name = in.text("name");
  return result;
}

EmailVerificationResult EmailVerificationResult::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, QStringLiteral("EmailVerificationResult"));
  // A negative wait is raised to 0: a "retry_after" of -5 gives 0, while 45 stays 45.
  return {in.boolean("enabled"), std::max<qint64>(0, in.truncatedInteger("retry_after"))};
}

}  // namespace corvel
