#pragma once
// The support team's own contact details, as the service gives them; all empty when there are
// none.

#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace corvel {

struct SupportContact {
  QString email;
  QString phone;
  QString zalo;  // the contact on the chat service of that name
  QString hours;  // free text

  // Whether there is a way to reach the team (the hours alone are none).
  bool hasChannel() const { return !email.isEmpty() || !phone.isEmpty() || !zalo.isEmpty(); }

  // A key holding something other than a text fails with JsonFormatError.
  static SupportContact fromJson(const nlohmann::json& json);
  friend bool operator==(const SupportContact&, const SupportContact&) = default;
};

}  // namespace corvel
