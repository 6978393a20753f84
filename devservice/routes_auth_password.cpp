#include "devservice/routes.h"

namespace corvel::devservice {
namespace {

constexpr qsizetype passwordRouteMinLength = 8;

// The seed's staff entry of that id, to change; nullptr when there is none.
nlohmann::json* passwordRouteStaff(ServiceState& state, const std::string& id) {
  for (nlohmann::json& entry : state.data().at("staff")) {
    if (entry.value("id", std::string()) == id) return &entry;
  }
  return nullptr;
}

// The refusal of a new password the service would not take; none when it is fine.
std::optional<Reply> newPasswordRefusal(const std::optional<QString>& password) {
  if (!password || password->isEmpty()) {
    return Reply::error(400, QStringLiteral("PASSWORD_REQUIRED"), QStringLiteral("new_password is required"));
  }
  if (password->toUcs4().size() < passwordRouteMinLength) {
    return Reply::error(400, QStringLiteral("PASSWORD_TOO_SHORT"), QStringLiteral("Password is too short"));
  }
  return std::nullopt;
}

}  // namespace

void addAuthPasswordRoutes(DevService& service) {
  // Changes the signed-in staff member's password with the current one and answers a new token
  // pair. The stand-in knows no re-authentication proofs: a proof is refused.
  service.route("POST", QStringLiteral("/auth/change-password"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::optional<QString> next = request.jsonText("new_password");
                  if (std::optional<Reply> refusal = newPasswordRefusal(next)) return *refusal;
                  if (request.jsonText("reauth_method")) {
                    return Reply::error(401, QStringLiteral("REAUTH_TOKEN_INVALID"),
                                        QStringLiteral("The verification is not valid"));
                  }
                  const QString old = request.jsonText("old_password").value_or(QString());
                  if (old.isEmpty()) {
                    return Reply::error(400, QStringLiteral("CURRENT_PASSWORD_REQUIRED"),
                                        QStringLiteral("old_password is required"));
                  }
                  const QString stored = QString::fromStdString(staff.value("password", std::string()));
                  if (old != stored) {
                    return Reply::error(400, QStringLiteral("WRONG_PASSWORD"),
                                        QStringLiteral("The current password is wrong"));
                  }
                  if (*next == stored) {
                    return Reply::error(400, QStringLiteral("PASSWORD_UNCHANGED"),
                                        QStringLiteral("The new password equals the current one"));
                  }
                  const std::string id = staff.value("id", std::string());
                  nlohmann::json* entry = passwordRouteStaff(service.state(), id);
                  if (!entry) return unauthorized();
                  (*entry)["password"] = next->toStdString();
                  (*entry)["must_change_password"] = false;
                  const QString staffId = QString::fromStdString(id);
                  return Reply::json({
                      {"access_token", service.state().issueAccessToken(staffId).toStdString()},
                      {"refresh_token", service.state().issueRefreshToken(staffId).toStdString()},
                  });
                }));

  // Asks for a reset code. The answer is the same whether the address has an account or not.
  service.route("POST", QStringLiteral("/auth/forgot-password"), [](const Request& request) {
    const std::optional<QString> email = request.jsonText("email");
    if (!email || email->trimmed().isEmpty()) {
      return Reply::error(400, QStringLiteral("EMAIL_REQUIRED"), QStringLiteral("email is required"));
    }
    return Reply::json({{"ok", true}});
  });

  // Sets a new password with the seed's reset code ("password_reset_code") and ends the account's
  // sessions. An unknown address gets the answer of a wrong code.
  service.route("POST", QStringLiteral("/auth/reset-password"), [&service](const Request& request) {
    const std::optional<QString> email = request.jsonText("email");
    const std::optional<QString> code = request.jsonText("code");
    if (!email || email->trimmed().isEmpty()) {
      return Reply::error(400, QStringLiteral("EMAIL_REQUIRED"), QStringLiteral("email is required"));
    }
    const std::optional<QString> next = request.jsonText("new_password");
    if (std::optional<Reply> refusal = newPasswordRefusal(next)) return *refusal;
    const QString expected = QString::fromStdString(seedOf(service).value("password_reset_code", std::string()));
    const nlohmann::json* staff = service.state().staffByEmail(email->trimmed().toLower());
    if (!staff || !code || expected.isEmpty() || *code != expected) {
      return Reply::error(400, QStringLiteral("RESET_CODE_INVALID"), QStringLiteral("The reset code is not valid"));
    }
    const std::string id = staff->value("id", std::string());
    nlohmann::json* entry = passwordRouteStaff(service.state(), id);
    if (!entry) {
      return Reply::error(400, QStringLiteral("RESET_CODE_INVALID"), QStringLiteral("The reset code is not valid"));
    }
    (*entry)["password"] = next->toStdString();
    (*entry)["must_change_password"] = false;
    service.state().revokeAllTokensOf(QString::fromStdString(id));
    return Reply::json({{"ok", true}});
  });
}

}  // namespace corvel::devservice
