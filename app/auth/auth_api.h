#pragma once
// The client of the paths under "/auth": what the session and the sign-in flows ask of the
// service. AuthApi is the interface its users hold (tests put a fake in); HttpAuthApi sends each
// call as one request on the app's ApiClient (bearer token, refresh and replay on 401). A reply
// of the wrong shape fails the call like a failed request, with a JsonFormatError.

#include "app/auth/invite_preview.h"
#include "app/auth/join_store_result.h"
#include "app/auth/oauth_provider.h"
#include "app/auth/password/reauth_proof.h"
#include "app/auth/register/registration_models.h"
#include "app/auth/staff.h"
#include "app/auth/workplace.h"
#include "app/core/net/api_client.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

class AuthApi {
 public:
  virtual ~AuthApi() = default;

  // GET "/auth/me", no body; the reply is a MeResult.
  [[nodiscard]] virtual QCoro::Task<MeResult> fetchMe() = 0;
  // GET "/auth/permissions", no body; the reply is {"permissions": [texts]}.
  [[nodiscard]] virtual QCoro::Task<PermissionSet> fetchPermissions() = 0;
  // POST "/auth/logout" with {"refresh_token": token}; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postLogout(QString refreshToken) = 0;
  // POST "/auth/logout-all" without a body; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postLogoutAll() = 0;
  // POST "/auth/login" with {"email": e-mail, "password": password}; the reply is a LoginResult.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postLogin(QString email, QString password) = 0;
  // POST "/auth/google" with {"id_token": idToken}; the reply is a LoginResult.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postGoogleLogin(QString idToken) = 0;
  // POST "/auth/sinh-trac/huy" with {"khoa_sinh_trac": key}; nothing is sent for an empty key.
  // The reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postBiometricRevoke(QString key) = 0;
  // GET "/auth/workplaces", no body; the reply is read by parseWorkplacesReply.
  [[nodiscard]] virtual QCoro::Task<QList<Workplace>> fetchWorkplaces() = 0;
  // POST "/auth/switch-workplace" with {"staff_id": staffId}; the reply is a LoginResult for that
  // employment.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postSwitchWorkplace(QString staffId) = 0;

  // Google on the desktop
  // GET "/auth/google/desktop", no body; the reply's non-empty text "client_id", none for any
  // other reply and for a 503 (the desktop sign-in is not offered).
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> fetchGoogleDesktopClientId() = 0;
  // POST "/auth/google/desktop/token" with {"code": code, "code_verifier": verifier,
  // "redirect_uri": redirectUri}; the reply's non-empty text "id_token", else it fails with
  // GoogleDesktopLoi "missing_id_token".
  [[nodiscard]] virtual QCoro::Task<QString> exchangeGoogleDesktopCode(QString code, QString redirectUri,
                                                                       QString verifier) = 0;
  // Registration
  // POST "/auth/register-worker" with {"full_name", "email", "password", "phone", "accepted_terms",
  // "accepted_privacy"}; "phone" is left out when empty. The reply is a LoginResult.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postRegisterWorker(QString fullName, QString email, QString password,
                                                                    QString phone, bool acceptedTerms,
                                                                    bool acceptedPrivacy) = 0;
  // POST "/auth/oauth/start" with {"provider": "google" or "apple", "id_token": idToken}; the reply
  // is an OAuthStartResult.
  [[nodiscard]] virtual QCoro::Task<OAuthStartResult> postOAuthStart(OAuthProvider provider, QString idToken) = 0;
  // POST "/auth/apple" with {"id_token": idToken}; the reply is a LoginResult.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postAppleLogin(QString idToken) = 0;
  // POST "/auth/send-email-verification" with {"email": email}. A failure whose reply gives a wait
  // (a 429) answers "enabled" with that wait, so that the code step still opens with its countdown.
  [[nodiscard]] virtual QCoro::Task<EmailVerificationResult> sendEmailVerification(QString email) = 0;
  // POST "/auth/verify-email" with {"email": email, "code": code}; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postVerifyEmail(QString email, QString code) = 0;
  // POST "/auth/register-worker/oauth" with {"ticket", "full_name", "phone", "email",
  // "accepted_terms", "accepted_privacy"}; "email" is left out when empty. The reply is a
  // LoginResult.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postRegisterWorkerOAuth(QString ticket, QString fullName,
                                                                         QString phone, QString email,
                                                                         bool acceptedTerms, bool acceptedPrivacy) = 0;
  // Password
  // POST "/auth/change-password" with {"old_password", "new_password"}, or with a usable proof
  // {"new_password", "reauth_method", "reauth_secret"}; read by parseChangePasswordReply.
  [[nodiscard]] virtual QCoro::Task<std::optional<ChangedPasswordTokens>> postChangePassword(
      QString oldPassword, QString newPassword, std::optional<ReauthProof> proof);
  // POST "/auth/forgot-password" with {"email"}; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postForgotPassword(QString email);
  // POST "/auth/reset-password" with {"email", "code", "new_password"}; the reply is not read.
  [[nodiscard]] virtual QCoro::Task<> postResetPassword(QString email, QString code, QString newPassword);
  // Terms consent
  // POST "/me/terms/accept" with {"accepted_terms", "accepted_privacy"}; the reply, a JSON object,
  // is a LoginResult. Errors of the request and of reading the reply reach the caller unchanged.
  [[nodiscard]] virtual QCoro::Task<LoginResult> postTermsAcceptance(bool acceptedPrivacy, bool acceptedTerms);
  // Joining a store
  // POST "/me/invite-preview" with {"code": code}; the reply is an InvitePreview.
  [[nodiscard]] virtual QCoro::Task<InvitePreview> fetchInvitePreview(QString code);
  // POST "/me/join-store" with {"code": code}; the reply is a JoinStoreResult.
  [[nodiscard]] virtual QCoro::Task<JoinStoreResult> requestJoinStore(QString code);
};

class HttpAuthApi final : public AuthApi {
 public:
  explicit HttpAuthApi(ApiClient client) : client_(std::move(client)) {}

  [[nodiscard]] QCoro::Task<MeResult> fetchMe() override;
  [[nodiscard]] QCoro::Task<PermissionSet> fetchPermissions() override;
  [[nodiscard]] QCoro::Task<> postLogout(QString refreshToken) override;
  [[nodiscard]] QCoro::Task<> postLogoutAll() override;
  [[nodiscard]] QCoro::Task<LoginResult> postLogin(QString email, QString password) override;
  [[nodiscard]] QCoro::Task<LoginResult> postGoogleLogin(QString idToken) override;
  [[nodiscard]] QCoro::Task<> postBiometricRevoke(QString key) override;
  [[nodiscard]] QCoro::Task<QList<Workplace>> fetchWorkplaces() override;
  [[nodiscard]] QCoro::Task<LoginResult> postSwitchWorkplace(QString staffId) override;

  // Google on the desktop
  [[nodiscard]] QCoro::Task<std::optional<QString>> fetchGoogleDesktopClientId() override;
  [[nodiscard]] QCoro::Task<QString> exchangeGoogleDesktopCode(QString code, QString redirectUri,
                                                               QString verifier) override;
  // Registration
  [[nodiscard]] QCoro::Task<LoginResult> postRegisterWorker(QString fullName, QString email, QString password,
                                                            QString phone, bool acceptedTerms,
                                                            bool acceptedPrivacy) override;
  [[nodiscard]] QCoro::Task<OAuthStartResult> postOAuthStart(OAuthProvider provider, QString idToken) override;
  [[nodiscard]] QCoro::Task<LoginResult> postAppleLogin(QString idToken) override;
  [[nodiscard]] QCoro::Task<EmailVerificationResult> sendEmailVerification(QString email) override;
  [[nodiscard]] QCoro::Task<> postVerifyEmail(QString email, QString code) override;
  [[nodiscard]] QCoro::Task<LoginResult> postRegisterWorkerOAuth(QString ticket, QString fullName, QString phone,
                                                                 QString email, bool acceptedTerms,
                                                                 bool acceptedPrivacy) override;
  // Password
  [[nodiscard]] QCoro::Task<std::optional<ChangedPasswordTokens>> postChangePassword(
      QString oldPassword, QString newPassword, std::optional<ReauthProof> proof) override;
  [[nodiscard]] QCoro::Task<> postForgotPassword(QString email) override;
  [[nodiscard]] QCoro::Task<> postResetPassword(QString email, QString code, QString newPassword) override;
  // Terms consent
  [[nodiscard]] QCoro::Task<LoginResult> postTermsAcceptance(bool acceptedPrivacy, bool acceptedTerms) override;
  // Joining a store
  [[nodiscard]] QCoro::Task<InvitePreview> fetchInvitePreview(QString code) override;
  [[nodiscard]] QCoro::Task<JoinStoreResult> requestJoinStore(QString code) override;

 private:
  ApiClient client_;
};

// The permission set of a GET "/auth/permissions" reply: a JSON object whose "permissions" is a
// list of texts or missing (the empty set); anything else (null too) fails with JsonFormatError.
PermissionSet parsePermissionsReply(const nlohmann::json& body);

// The tokens of a POST "/auth/change-password" reply: none unless "access_token" is a non-empty
// text; "refresh_token" is empty when it is missing or not a text.
std::optional<ChangedPasswordTokens> parseChangePasswordReply(const nlohmann::json& body);

std::shared_ptr<AuthApi> buildAuthApi(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<AuthApi>> authApiProvider;

}  // namespace corvel
