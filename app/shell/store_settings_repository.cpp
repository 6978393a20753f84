/*
 * Reads and writes the accepting-orders flag over HTTP. Both calls build the same path, await one
 * request and pass the reply's body to parseAcceptingOrdersReply, differing in the value used when
 * the flag is absent. The provider hands the implementation out as the interface.
 */
#include "app/shell/store_settings_repository.h"

#include "app/auth/current_store.h"
#include "app/core/json/json_reader.h"
#include "app/core/net/api_client_provider.h"

namespace corvel {
namespace {

QString acceptingOrdersPath(const QString& storeId) {
  return storePath(storeId, QStringLiteral("/settings/accepting-orders"));
}

// Watching the client's provider ties the repository to it, so a new client leads to a new
// repository.
std::shared_ptr<StoreSettingsRepository> buildStoreSettingsRepository(platform::Ref ref) {
  return std::make_shared<HttpStoreSettingsRepository>(*ref.watch(apiClientProvider));
}

}  // namespace

bool parseAcceptingOrdersReply(const nlohmann::json& body, bool absent) {
  return JsonReader(body, QStringLiteral("accepting orders reply")).boolean("accepting_orders", absent);
}

// The id is taken by value, so the coroutine owns it while it is suspended.
QCoro::Task<bool> HttpStoreSettingsRepository::fetchAcceptingOrders(QString storeId) {
  const platform::http::HttpResponse reply = co_await client_.get(acceptingOrdersPath(storeId));
  co_return parseAcceptingOrdersReply(reply.body, true);
}

QCoro::Task<bool> HttpStoreSettingsRepository::setAcceptingOrders(QString storeId, bool value) {
  nlohmann::json body = {{"accepting_orders", value}};
  const platform::http::HttpResponse reply = co_await client_.patch(acceptingOrdersPath(storeId), std::move(body));
  // A reply without the flag counts as acceptance of the request: after sending false, an absent
  // flag gives false, where a fetch would give true.
  co_return parseAcceptingOrdersReply(reply.body, value);
}

const platform::Provider<std::shared_ptr<StoreSettingsRepository>> storeSettingsRepositoryProvider{
    buildStoreSettingsRepository, {.name = QStringLiteral("storeSettingsRepositoryProvider")}};

}  // namespace corvel
