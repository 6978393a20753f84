#include "app/features/tables/tables_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {

QList<TableStatus> parseTableStatusesReply(const nlohmann::json& body) {
  const QString model = QStringLiteral("tables status reply");
  if (body.is_object()) {
    const auto tables = body.find("tables");
    if (tables != body.end() && tables->is_array()) return readModelList(*tables, model, &TableStatus::fromJson, false);
    return {};
  }
  if (body.is_array()) return readModelList(body, model, &TableStatus::fromJson, false);
  return {};
}

QCoro::Task<QList<TableStatus>> HttpTablesRepository::fetchTableStatuses(QString storeId) {
  const platform::http::HttpResponse reply = co_await client_.get(storePath(storeId, QStringLiteral("/tables/status")));
  co_return parseTableStatusesReply(reply.body);
}

std::shared_ptr<TablesRepository> buildTablesRepository(platform::Ref ref) {
  return std::make_shared<HttpTablesRepository>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<TablesRepository>> tablesRepositoryProvider{
    buildTablesRepository, {.name = QStringLiteral("tablesRepositoryProvider")}};

}  // namespace corvel
