#include "devservice/routes.h"

#include <QHash>
#include <QList>
#include <memory>

namespace corvel::devservice {
namespace {

// What one client_request_id of "/auth/refresh" was used for, and the answer it got.
struct RefreshRecord {
  QString refreshToken;
  nlohmann::json answer;
};

// The employments of the person behind the staff entry, in seed order.
QList<const nlohmann::json*> employmentsOf(const ServiceState& state, const nlohmann::json& staff) {
  QList<const nlohmann::json*> out;
  const std::string person = textOf(staff, "person_id");
  const nlohmann::json& all = state.data().at("staff");
  for (const nlohmann::json& entry : all) {
    const bool same =
        person.empty() ? textOf(entry, "id") == textOf(staff, "id") : textOf(entry, "person_id") == person;
    if (same) out.push_back(&entry);
  }
  return out;
}

// A workplace is switchable unless its entry says otherwise; "unswitchable_reason" gives the code.
// An entry without a store (a worker who signed up and has not joined one) is not switchable, with
// NO_STORE_YET. The logo is the store's "logo_url".
nlohmann::json workplaceJson(const ServiceState& state, const nlohmann::json& entry) {
  const nlohmann::json staff = staffJson(state, entry);
  const std::string storeId = textOf(staff, "store_id");
  const bool switchable = entry.value("switchable", true) && !storeId.empty();
  std::string reason = textOf(entry, "unswitchable_reason");
  if (storeId.empty() && reason.empty()) reason = "NO_STORE_YET";
  const nlohmann::json* store = storeId.empty() ? nullptr : state.storeById(QString::fromStdString(storeId));
  return {
      {"staff_id", textOf(staff, "id")},
      {"store_id", storeId},
      {"store_name", textOf(staff, "store_name")},
      {"role", textOf(staff, "role")},
      {"switchable", switchable},
      {"reason", switchable ? nlohmann::json() : nlohmann::json(reason)},
      {"position_name", textOf(staff, "position_name")},
      {"employee_code", textOf(staff, "employee_code")},
      {"logo_url", store ? textOf(*store, "logo_url") : std::string()},
      {"is_active", true},
  };
}

}  // namespace

void addAuthRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/auth/me"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  return Reply::json(staffJson(service.state(), staff));
                }));

  service.route("GET", QStringLiteral("/auth/permissions"),
                protectedRoute(service, [](const Request&, const nlohmann::json& staff) {
                  return Reply::json({{"permissions", staff.value("permissions", nlohmann::json::array())}});
                }));

  // Ends this device's session: the bearer token and the refresh token of the body.
  service.route("POST", QStringLiteral("/auth/logout"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json&) {
                  if (const std::optional<QString> token = request.jsonText("refresh_token")) {
                    service.state().revokeRefreshToken(*token);
                  }
                  service.state().revokeToken(request.bearerToken());
                  return Reply::json({{"ok", true}});
                }));

  // Ends every session of the staff member, this one included.
  service.route("POST", QStringLiteral("/auth/logout-all"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  service.state().revokeAllTokensOf(QString::fromStdString(staff.value("id", "")));
                  return Reply::json({{"ok", true}});
                }));

  // Signs in with e-mail and password: a new token pair, the staff entry and its permissions.
  service.route("POST", QStringLiteral("/auth/login"), [&service](const Request& request) {
    const std::optional<QString> email = request.jsonText("email");
    const std::optional<QString> password = request.jsonText("password");
    if (!email || email->isEmpty()) {
      return Reply::error(400, QStringLiteral("EMAIL_REQUIRED"), QStringLiteral("email is required"));
    }
    if (!password || password->isEmpty()) {
      return Reply::error(400, QStringLiteral("PASSWORD_REQUIRED"), QStringLiteral("password is required"));
    }
    const nlohmann::json* staff = service.state().staffByEmail(email->trimmed().toLower());
    if (!staff || QString::fromStdString(staff->value("password", std::string())) != *password) {
      return Reply::error(401, QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Invalid email or password"));
    }
    if (staff->value("locked", false)) {
      return Reply::error(403, QStringLiteral("ACCOUNT_LOCKED"), QStringLiteral("The account is locked"));
    }
    return signInReply(service.state(), *staff);
  });

  // The person's employments, the caller's among them.
  service.route("GET", QStringLiteral("/auth/workplaces"),
                protectedRoute(service, [&service](const Request&, const nlohmann::json& staff) {
                  nlohmann::json list = nlohmann::json::array();
                  for (const nlohmann::json* entry : employmentsOf(service.state(), staff)) {
                    list.push_back(workplaceJson(service.state(), *entry));
                  }
                  return Reply::json({{"workplaces", list}});
                }));

  // New tokens for another employment of the same person; "/auth/me" then answers that staff.
  service.route("POST", QStringLiteral("/auth/switch-workplace"),
                protectedRoute(service, [&service](const Request& request, const nlohmann::json& staff) {
                  const std::optional<QString> staffId = request.jsonText("staff_id");
                  if (!staffId || staffId->isEmpty()) {
                    return Reply::error(400, QStringLiteral("INVALID_BODY"), QStringLiteral("staff_id is required"));
                  }
                  const nlohmann::json* target = nullptr;
                  for (const nlohmann::json* entry : employmentsOf(service.state(), staff)) {
                    if (QString::fromStdString(textOf(*entry, "id")) == *staffId) target = entry;
                  }
                  if (!target) {
                    return Reply::error(404, QStringLiteral("WORKPLACE_NOT_FOUND"),
                                        QStringLiteral("No such workplace of this person"));
                  }
                  if (!target->value("switchable", true) || textOf(*target, "store_id").empty()) {
                    return Reply::error(403, QStringLiteral("WORKPLACE_NOT_SWITCHABLE"),
                                        QStringLiteral("This workplace cannot be opened"));
                  }
                  return Reply::json({
                      {"access_token", service.state().issueAccessToken(*staffId).toStdString()},
                      {"refresh_token", service.state().issueRefreshToken(*staffId).toStdString()},
                      {"staff", staffJson(service.state(), *target)},
                      {"permissions", target->value("permissions", nlohmann::json::array())},
                  });
                }));

  // Revokes a device's biometric sign-in key; the stand-in keeps no keys, so any key is accepted.
  service.route("POST", QStringLiteral("/auth/sinh-trac/huy"), [](const Request& request) {
    const std::optional<QString> key = request.jsonText("khoa_sinh_trac");
    if (!key || key->isEmpty()) {
      return Reply::error(400, QStringLiteral("INVALID_BODY"), QStringLiteral("khoa_sinh_trac is required"));
    }
    return Reply::json({{"ok", true}});
  });

  // Trades a refresh token for a new pair; the old refresh token is spent. The same
  // client_request_id with the same token gets the same answer again (a retry whose reply was
  // lost); with another token it is refused.
  auto records = std::make_shared<QHash<QString, RefreshRecord>>();
  service.route("POST", QStringLiteral("/auth/refresh"), [&service, records](const Request& request) {
    const std::optional<QString> token = request.jsonText("refresh_token");
    const std::optional<QString> requestId = request.jsonText("client_request_id");
    if (!token || token->isEmpty() || !requestId || requestId->isEmpty()) {
      return Reply::error(400, QStringLiteral("INVALID_BODY"),
                          QStringLiteral("refresh_token and client_request_id are required"));
    }
    if (const auto seen = records->constFind(*requestId); seen != records->constEnd()) {
      if (seen->refreshToken != *token) {
        return Reply::error(409, QStringLiteral("IDEMPOTENCY_CONFLICT"),
                            QStringLiteral("client_request_id was already used for a different request"));
      }
      return Reply::json(seen->answer);
    }
    const nlohmann::json* staff = service.state().staffForRefreshToken(*token);
    if (!staff) {
      return Reply::error(401, QStringLiteral("SESSION_REVOKED"), QStringLiteral("The refresh token is not valid"));
    }
    const QString staffId = QString::fromStdString(staff->value("id", ""));
    service.state().revokeRefreshToken(*token);
    const nlohmann::json answer = {
        {"access_token", service.state().issueAccessToken(staffId).toStdString()},
        {"refresh_token", service.state().issueRefreshToken(staffId).toStdString()},
    };
    records->insert(*requestId, {*token, answer});
    return Reply::json(answer);
  });
}

}  // namespace corvel::devservice
