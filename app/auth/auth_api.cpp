/*
 * Turns sign-in, session, password and store-joining operations into HTTP requests on client_ and
 * their replies into typed results. A method with fields to send builds its body with textBody,
 * awaits the request and passes the reply to a fromJson or a parse function, or drops it. Failed
 * requests reach the caller as exceptions, except that a 503 for the desktop client id becomes an
 * empty answer. The AuthApi versions of the password and store-joining calls only fail, and
 * authApiProvider hands out the HTTP version behind the interface.
 */
#include "app/auth/auth_api.h"

#include "app/auth/google/google_desktop_errors.h"
#include "app/core/net/api_client_provider.h"
#include "platform/http/http_error.h"

#include <stdexcept>

namespace corvel {
namespace {

using platform::http::HttpResponse;

// A JSON object of texts. Built outside the co_await: GCC 12 cannot keep a braced JSON literal
// across a suspension.
nlohmann::json textBody(std::initializer_list<std::pair<const char*, QString>> fields) {
  // Starting from object() keeps an empty field list an empty JSON object; a default-constructed
  // json would be null.
  nlohmann::json body = nlohmann::json::object();
  for (const auto& [key, value] : fields) body[key] = value.toStdString();
  return body;
}

}  // namespace

PermissionSet parsePermissionsReply(const nlohmann::json& body) {
  const JsonReader in(body, QStringLiteral("permissions reply"));
  // Only a missing list is the empty set; a null one is not a list.
  if (body.contains("permissions") && !in.find("permissions")) in.fail("permissions", QStringLiteral("is not a list"));
  const QStringList permissions = in.texts("permissions");
  return PermissionSet(permissions.begin(), permissions.end());
}

QCoro::Task<MeResult> HttpAuthApi::fetchMe() {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/auth/me"));
  co_return MeResult::fromJson(reply.body);
}

QCoro::Task<PermissionSet> HttpAuthApi::fetchPermissions() {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/auth/permissions"));
  co_return parsePermissionsReply(reply.body);
}

// The parameters come by value so that the coroutine frame owns them; a reference could dangle
// while the task is suspended.
QCoro::Task<> HttpAuthApi::postLogout(QString refreshToken) {
  nlohmann::json body = textBody({{"refresh_token", refreshToken}});
  (void)co_await client_.post(QStringLiteral("/auth/logout"), std::move(body));
}

QCoro::Task<> HttpAuthApi::postLogoutAll() { (void)co_await client_.post(QStringLiteral("/auth/logout-all")); }

QCoro::Task<LoginResult> HttpAuthApi::postLogin(QString email, QString password) {
  nlohmann::json body = textBody({{"email", email}, {"password", password}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/login"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<LoginResult> HttpAuthApi::postGoogleLogin(QString idToken) {
  nlohmann::json body = textBody({{"id_token", idToken}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/google"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

QCoro::Task<> HttpAuthApi::postBiometricRevoke(QString key) {
  if (key.isEmpty()) co_return;
  nlohmann::json body = textBody({{"khoa_sinh_trac", key}});
  (void)co_await client_.post(QStringLiteral("/auth/sinh-trac/huy"), std::move(body));
}

QCoro::Task<QList<Workplace>> HttpAuthApi::fetchWorkplaces() {
  const HttpResponse reply = co_await client_.get(QStringLiteral("/auth/workplaces"));
  co_return parseWorkplacesReply(reply.body);
}

QCoro::Task<LoginResult> HttpAuthApi::postSwitchWorkplace(QString staffId) {
  nlohmann::json body = textBody({{"staff_id", staffId}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/switch-workplace"), std::move(body));
  co_return LoginResult::fromJson(reply.body);
}

// ---- Google on the desktop -----------------------------------------------------------------

namespace {

// The non-empty text under `key` of a JSON object reply; none otherwise.
std::optional<QString> nonEmptyReplyText(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return std::nullopt;
  const auto found = body.find(key);
  // The type test must come before get_ref, which throws for a value that is not a string. So
  // {"client_id": 5} and {"client_id": ""} both give none.
  if (found == body.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

QCoro::Task<std::optional<QString>> HttpAuthApi::fetchGoogleDesktopClientId() {
  // Declared outside the try so that, after the catch, an empty optional stands for the 503.
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_.get(QStringLiteral("/auth/google/desktop"));
  } catch (const platform::http::HttpError& error) {
    // Other statuses, a 500 for instance, go on to the caller as failures and are not mistaken for
    // a sign-in that is not offered.
    if (error.status() != 503) throw;
  }
  if (!reply) co_return std::nullopt;
  co_return nonEmptyReplyText(reply->body, "client_id");
}

QCoro::Task<QString> HttpAuthApi::exchangeGoogleDesktopCode(QString code, QString redirectUri, QString verifier) {
  // In OAuth with PKCE a code is redeemed with the redirect URI and the verifier that belong to
  // the request it came from, so the caller must pass the same values it used there.
  nlohmann::json body = textBody({{"code", code}, {"code_verifier", verifier}, {"redirect_uri", redirectUri}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/google/desktop/token"), std::move(body));
  const std::optional<QString> idToken = nonEmptyReplyText(reply.body, "id_token");
  // Unlike a missing client id, a missing token is a failure: the code has been sent and there is
  // nothing to sign in with.
  if (!idToken) throw GoogleDesktopLoi(QStringLiteral("missing_id_token"));
  co_return *idToken;
}

// Password

QCoro::Task<std::optional<ChangedPasswordTokens>> AuthApi::postChangePassword(QString, QString,
                                                                              std::optional<ReauthProof>) {
  // The co_return after the throw is never reached, but it makes this function a coroutine: the
  // error is kept in the task and comes out when the task is awaited, not at the call. A subclass
  // can leave the method out and still compile. The four methods below work the same way.
  throw std::logic_error("AuthApi::postChangePassword is not provided");
  co_return std::nullopt;
}

QCoro::Task<> AuthApi::postForgotPassword(QString) {
  throw std::logic_error("AuthApi::postForgotPassword is not provided");
  co_return;
}

QCoro::Task<> AuthApi::postResetPassword(QString, QString, QString) {
  throw std::logic_error("AuthApi::postResetPassword is not provided");
  co_return;
}

QCoro::Task<InvitePreview> AuthApi::fetchInvitePreview(QString) {
  throw std::logic_error("AuthApi::fetchInvitePreview is not provided");
  co_return InvitePreview{};
}

QCoro::Task<JoinStoreResult> AuthApi::requestJoinStore(QString) {
  throw std::logic_error("AuthApi::requestJoinStore is not provided");
  co_return JoinStoreResult{};
}

// A wrong shape gives none instead of an exception. For example, {"access_token": "a",
// "refresh_token": null} gives the tokens "a" and "", while {"access_token": 7} gives none because
// text() maps a value of another type to an empty string.
std::optional<ChangedPasswordTokens> parseChangePasswordReply(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  const auto text = [&body](const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
  };
  const QString access = text("access_token");
  if (access.isEmpty()) return std::nullopt;
  return ChangedPasswordTokens{access, text("refresh_token")};
}

QCoro::Task<std::optional<ChangedPasswordTokens>> HttpAuthApi::postChangePassword(QString oldPassword,
                                                                                  QString newPassword,
                                                                                  std::optional<ReauthProof> proof) {
  // A proof that is present replaces the old password, which is then not sent even if the caller
  // filled it in.
  nlohmann::json body = proof ? textBody({{"new_password", newPassword},
                                          {"reauth_method", proof->reauthMethod},
                                          {"reauth_secret", proof->reauthSecret}})
                              : textBody({{"old_password", oldPassword}, {"new_password", newPassword}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/auth/change-password"), std::move(body));
  // None does not mean that the change was refused, since a failed request throws above; it means
  // that the reply carried no new access token.
  co_return parseChangePasswordReply(reply.body);
}

QCoro::Task<> HttpAuthApi::postForgotPassword(QString email) {
  nlohmann::json body = textBody({{"email", email}});
  (void)co_await client_.post(QStringLiteral("/auth/forgot-password"), std::move(body));
}

QCoro::Task<> HttpAuthApi::postResetPassword(QString email, QString code, QString newPassword) {
  nlohmann::json body = textBody({{"email", email}, {"code", code}, {"new_password", newPassword}});
  (void)co_await client_.post(QStringLiteral("/auth/reset-password"), std::move(body));
}

// ---- joining a store -----------------------------------------------------------------------

QCoro::Task<InvitePreview> HttpAuthApi::fetchInvitePreview(QString code) {
  nlohmann::json body = textBody({{"code", code}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/me/invite-preview"), std::move(body));
  co_return InvitePreview::fromJson(reply.body);
}

QCoro::Task<JoinStoreResult> HttpAuthApi::requestJoinStore(QString code) {
  nlohmann::json body = textBody({{"code", code}});
  const HttpResponse reply = co_await client_.post(QStringLiteral("/me/join-store"), std::move(body));
  co_return JoinStoreResult::fromJson(reply.body);
}

// HttpAuthApi takes its ApiClient by value, so it holds its own object and not a pointer to the
// provider's. The watched client is dereferenced at once and must not be null.
std::shared_ptr<AuthApi> buildAuthApi(platform::Ref ref) {
  return std::make_shared<HttpAuthApi>(*ref.watch(apiClientProvider));
}

const platform::Provider<std::shared_ptr<AuthApi>> authApiProvider{buildAuthApi,
                                                                   {.name = QStringLiteral("authApiProvider")}};

}  // namespace corvel
