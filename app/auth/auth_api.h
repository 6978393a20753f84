#pragma once
// The client of the paths under "/auth" that the session itself uses. Each method is one request
// on the app's ApiClient (authApiProvider gives it ApiClient's client) (bearer token, refresh and replay on 401); a reply of the wrong shape
// fails the call like a failed request.

#include "app/auth/staff.h"
#include "platform/http/http_client.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <stdexcept>

namespace corvel {

class PermissionListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AuthApi {
 public:
  explicit AuthApi(platform::http::HttpClient client) : client_(std::move(client)) {}
  virtual ~AuthApi() = default;

  // GET "/auth/me".
  virtual QCoro::Task<MeResult> fetchMe();
  // GET "/auth/permissions": {"permissions": [texts]}; a missing list is the empty set, a list
  // with anything but texts fails.
  virtual QCoro::Task<PermissionSet> fetchPermissions();
  // POST "/auth/logout" with {"refresh_token": token}.
  virtual QCoro::Task<> postLogout(QString refreshToken);
  // POST "/auth/logout-all" without a body.
  virtual QCoro::Task<> postLogoutAll();

 protected:
  const platform::http::HttpClient& client() const { return client_; }

 private:
  platform::http::HttpClient client_;
};

// The permission set of a GET "/auth/permissions" reply; throws PermissionListError.
PermissionSet parsePermissionsReply(const nlohmann::json& body);

std::shared_ptr<AuthApi> buildAuthApi(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<AuthApi>> authApiProvider;

}  // namespace corvel
