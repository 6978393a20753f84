#pragma once
// The platform account behind every workplace of the person, as GET "/me/account" gives it.

#include "platform/reactive/provider_errors.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvel {

// A reply of "/me/account" that cannot be read: its message says what is wrong.
class PlatformAccountFormatError final : public std::runtime_error, public platform::NotRetried {
 public:
  explicit PlatformAccountFormatError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct PlatformAccount {
  QStringList reauthMethods;  // "password", "google", "apple" (others kept), in the server's order
  int workplaceCount = 0;
  bool hasIdentity = true;
  bool hasPhone = false;

  // `workplace_count` is required: a reply without a number there fails (the count is never taken
  // as 0); a fraction is dropped. A body that is not an object fails too, and so does a value of
  // the wrong kind under any key.
  static PlatformAccount fromJson(const nlohmann::json& json);

  friend bool operator==(const PlatformAccount&, const PlatformAccount&) = default;
};

}  // namespace corvel
