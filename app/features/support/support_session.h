#pragma once
// One numbered session of the staff member's support conversation: open until the support team
// resolves it.

#include <QDateTime>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace corvel {

struct SupportSession {
  QString id;
  qint64 seq = 0;                       // shown after a "#"
  std::optional<QDateTime> resolvedAt;  // none while the session is open
  QString resolvedByName;

  bool isOpen() const { return !resolvedAt; }

  // A text key holding another kind fails with JsonFormatError.
  static SupportSession fromJson(const nlohmann::json& json);
  friend bool operator==(const SupportSession&, const SupportSession&) = default;
};

}  // namespace corvel
