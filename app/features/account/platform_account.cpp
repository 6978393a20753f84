/*
 * Reads the account reply strictly, throwing instead of guessing when the body or the workplace
 * count is unusable.
 */
#include "app/features/account/platform_account.h"

#include "app/core/json/json_reader.h"

#include <cmath>
#include <limits>

namespace corvel {

PlatformAccount PlatformAccount::fromJson(const nlohmann::json& json) {
  if (!LenientJsonReader(json).isObject()) {
    throw PlatformAccountFormatError(QStringLiteral("GET /me/account: thân phản hồi không phải Map"));
  }
  const JsonReader reader(json, QStringLiteral("PlatformAccount"));
  const std::optional<double> count = reader.lenient().at("workplace_count").real();
  if (!count) {
    throw PlatformAccountFormatError(QStringLiteral(
        "GET /me/account: thiếu `workplace_count` — xem chú thích trong platform_account. Không được suy ra 0."));
  }
  const double whole = std::trunc(*count);
  // Written as a negated range so that NaN, which fails every comparison, is refused too. The
  // fraction goes first: 2.9 becomes 2.
  if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
    reader.fail("workplace_count", QStringLiteral("is out of range"));
  }
  // The defaults differ: without the two flags, the account counts as having an identity but no
  // phone.
  return PlatformAccount{
      .reauthMethods = reader.texts("reauth_methods"),
      .workplaceCount = static_cast<int>(whole),
      .hasIdentity = reader.boolean("has_identity", true),
      .hasPhone = reader.boolean("has_phone", false),
  };
}

}  // namespace corvel
