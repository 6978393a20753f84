/*
 * Turns the server's JSON into a deletion request. The reply parser first decides whether there is
 * a request at all, then hands the same object to fromJson for the fields.
 */
#include "app/features/account/account_deletion_request.h"

#include "app/core/json/json_reader.h"

namespace corvel {
namespace {

const QString requestModel = QStringLiteral("AccountDeletionRequest");

}  // namespace

AccountDeletionRequest AccountDeletionRequest::fromJson(const nlohmann::json& json) {
  const JsonReader in(json, requestModel);
  return AccountDeletionRequest{.id = in.text("id"),
                                .status = in.text("status", QStringLiteral("PENDING")),
                                .createdAt = in.text("created_at"),
                                .decidedAt = in.text("decided_at"),
                                .note = in.text("note")};
}

std::optional<AccountDeletionRequest> parseDeletionRequestReply(const nlohmann::json& json) {
  const JsonReader in(json, requestModel);
  const bool pending = in.boolean("pending");
  // With "pending" false and an empty "id" the result is none; with "pending" false and "id" "7" a
  // request already decided still comes through.
  if (!pending && in.text("id").isEmpty()) return std::nullopt;
  return AccountDeletionRequest::fromJson(json);
}

}  // namespace corvel
