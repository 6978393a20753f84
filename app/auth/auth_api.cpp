#include "app/auth/auth_api.h"

#include "app/core/net/api_client_provider.h"

#include <nlohmann/json.hpp>

namespace corvel {

PermissionSet parsePermissionsReply(const nlohmann::json& body) {
  if (!body.is_object()) throw PermissionListError("permissions reply: not a JSON object");
  const auto it = body.find("permissions");
  if (it == body.end()) return {};
  if (!it->is_array()) throw PermissionListError("permissions reply: \"permissions\" is not a list");
  PermissionSet permissions;
  for (const nlohmann::json& item : *it) {
    if (!item.is_string()) throw PermissionListError("permissions reply: an item is not a text");
    permissions.insert(QString::fromStdString(item.get<std::string>()));
  }
  return permissions;
}

QCoro::Task<MeResult> AuthApi::fetchMe() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/auth/me"));
  co_return MeResult::fromJson(reply.body);
}

QCoro::Task<PermissionSet> AuthApi::fetchPermissions() {
  const platform::http::HttpResponse reply = co_await client_.get(QStringLiteral("/auth/permissions"));
  co_return parsePermissionsReply(reply.body);
}

QCoro::Task<> AuthApi::postLogout(QString refreshToken) {
  nlohmann::json body = nlohmann::json::object();
  body[std::string("refresh_token")] = refreshToken.toStdString();
  (void)co_await client_.post(QStringLiteral("/auth/logout"), std::move(body));
}

QCoro::Task<> AuthApi::postLogoutAll() {
  (void)co_await client_.post(QStringLiteral("/auth/logout-all"));
}


std::shared_ptr<AuthApi> buildAuthApi(platform::Ref ref) {
  return std::make_shared<AuthApi>(ref.watch(apiClientProvider)->http());
}


const platform::Provider<std::shared_ptr<AuthApi>> authApiProvider{
    buildAuthApi, {.name = QStringLiteral("authApiProvider")}};

}  // namespace corvel
