#pragma once
// The signed-in staff member's request to the current store to end their job there, as
// "/me/account/deletion-request" gives it.

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

struct AccountDeletionRequest {
  QString id;
  QString status = QStringLiteral("PENDING");  // PENDING, APPROVED, REJECTED, WITHDRAWN; others kept
  QString createdAt;                           // ISO date-time as sent; empty when missing
  QString decidedAt;
  QString note;  // the owner's reason for a rejection

  // Every key holds a text or null; a missing or null status is "PENDING".
  static AccountDeletionRequest fromJson(const nlohmann::json& json);

  bool isPending() const { return status == QLatin1String("PENDING"); }
  bool isApproved() const { return status == QLatin1String("APPROVED"); }
  bool isRejected() const { return status == QLatin1String("REJECTED"); }
  bool isWithdrawn() const { return status == QLatin1String("WITHDRAWN"); }
  bool isClosed() const { return isRejected() || isWithdrawn(); }

  friend bool operator==(const AccountDeletionRequest&, const AccountDeletionRequest&) = default;
};

// The request an object reply describes (its "pending" true or its "id" non-empty), else none.
// "pending" must be a boolean or null and "id" a text or null.
std::optional<AccountDeletionRequest> parseDeletionRequestReply(const nlohmann::json& json);

}  // namespace corvel
