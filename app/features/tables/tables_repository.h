#pragma once
// The client of the store's tables board and its table sessions. TablesRepository is the interface
// its users hold (tests put a fake in); HttpTablesRepository sends each call as one request on the
// app's ApiClient. Ids go into paths as one percent-encoded segment each; a failed request raises
// the HTTP client's error, a reply of the wrong shape a JsonFormatError.

#include "app/core/net/api_client.h"
#include "app/features/tables/session_orders.h"
#include "app/features/tables/table_order_result.h"
#include "app/features/tables/table_status.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

class TablesRepository {
 public:
  virtual ~TablesRepository() = default;

  // GET "/stores/{storeId}/tables/status", no body; the reply is {"tables": [tables]} or the list
  // itself.
  [[nodiscard]] virtual QCoro::Task<QList<TableStatus>> fetchTableStatuses(QString storeId) = 0;
  // GET "/table-sessions/{sessionId}/orders"; the body must be an object.
  [[nodiscard]] virtual QCoro::Task<SessionOrdersSummary> fetchSessionOrders(QString sessionId) = 0;
  // POST "/table-sessions/{sessionId}/orders" with {"items", "client_order_id" (when not empty)}.
  [[nodiscard]] virtual QCoro::Task<TableOrderResult> submitTableOrder(QString sessionId, QString clientOrderId,
                                                                       nlohmann::json items) = 0;
  // POST "/table-sessions" with {"store_id", "table_id", "guest_count"}. HTTP 200: the table already
  // had a session (nothing opened) and its conflict; any other success: none, the session is open.
  [[nodiscard]] virtual QCoro::Task<std::optional<OpenSessionConflict>> openTableSession(QString storeId,
                                                                                         QString tableId,
                                                                                         qint64 guestCount) = 0;
  // PATCH "/table-sessions/{sessionId}/close", no body; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> closeTableSession(QString sessionId) = 0;
};

class HttpTablesRepository final : public TablesRepository {
 public:
  explicit HttpTablesRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<TableStatus>> fetchTableStatuses(QString storeId) override;
  [[nodiscard]] QCoro::Task<SessionOrdersSummary> fetchSessionOrders(QString sessionId) override;
  [[nodiscard]] QCoro::Task<TableOrderResult> submitTableOrder(QString sessionId, QString clientOrderId,
                                                               nlohmann::json items) override;
  [[nodiscard]] QCoro::Task<std::optional<OpenSessionConflict>> openTableSession(QString storeId, QString tableId,
                                                                                 qint64 guestCount) override;
  [[nodiscard]] QCoro::Task<> closeTableSession(QString sessionId) override;

 private:
  ApiClient client_;
};

// The tables of a status reply: an object's "tables" list, else the body when it is a list, else
// none. Every element must be an object.
QList<TableStatus> parseTableStatusesReply(const nlohmann::json& body);

}  // namespace corvel
