#pragma once
// The client of the staff member's request to end their job at the current store.
// DeletionRequestRepository is the interface its users hold (tests put a fake in);
// HttpDeletionRequestRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/account/account_deletion_request.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <stdexcept>

namespace corvel {

// The staff member belongs to no store, so there is no job to end (409 NO_STORE_TO_DECIDE).
class NoStoreToDecideException final : public std::runtime_error {
 public:
  NoStoreToDecideException() : std::runtime_error("no store to decide the deletion request") {}
};

// A request is already waiting for the owner (any other 409).
class DeletionRequestPendingException final : public std::runtime_error {
 public:
  DeletionRequestPendingException() : std::runtime_error("a deletion request is already pending") {}
};

class DeletionRequestRepository {
 public:
  virtual ~DeletionRequestRepository() = default;

  // GET "/me/account/deletion-request"; 404 and a reply that is not an object give none.
  [[nodiscard]] virtual QCoro::Task<std::optional<AccountDeletionRequest>> fetch() = 0;
  // POST "/me/account/deletion-request" {"reason"}; the 409s become the two exceptions above.
  [[nodiscard]] virtual QCoro::Task<AccountDeletionRequest> send(QString reason) = 0;
  // DELETE "/me/account/deletion-request", no body.
  [[nodiscard]] virtual QCoro::Task<> withdraw() = 0;
};

class HttpDeletionRequestRepository final : public DeletionRequestRepository {
 public:
  explicit HttpDeletionRequestRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<std::optional<AccountDeletionRequest>> fetch() override;
  [[nodiscard]] QCoro::Task<AccountDeletionRequest> send(QString reason) override;
  [[nodiscard]] QCoro::Task<> withdraw() override;

 private:
  ApiClient client_;
};

}  // namespace corvel
