#pragma once
// The client of the store's tables board. TablesRepository is the interface its users hold (tests
// put a fake in); HttpTablesRepository sends each call as one request on the app's ApiClient.

#include "app/core/net/api_client.h"
#include "app/features/tables/table_status.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

namespace corvel {

class TablesRepository {
 public:
  virtual ~TablesRepository() = default;

  // GET "/stores/{storeId}/tables/status", no body; the reply is {"tables": [tables]} or the list
  // itself.
  [[nodiscard]] virtual QCoro::Task<QList<TableStatus>> fetchTableStatuses(QString storeId) = 0;
};

class HttpTablesRepository final : public TablesRepository {
 public:
  explicit HttpTablesRepository(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<QList<TableStatus>> fetchTableStatuses(QString storeId) override;

 private:
  ApiClient client_;
};

// The tables of a status reply: an object's "tables" list, else the body when it is a list, else
// none. Every element must be an object.
QList<TableStatus> parseTableStatusesReply(const nlohmann::json& body);

std::shared_ptr<TablesRepository> buildTablesRepository(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider;

}  // namespace corvel
