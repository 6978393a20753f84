#pragma once
// The stand-in's data: the seed document (stores, staff, system status, and whatever sections
// route groups add) plus the access tokens it has issued.

#include <QHash>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace corvel::devservice {

class SeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ServiceState {
 public:
  ServiceState() = default;
  // Throws SeedError when the document is not an object or its "staff" or "stores" is not a list.
  explicit ServiceState(nlohmann::json seed);
  // Reads a seed file; throws SeedError naming the file and the fault.
  static ServiceState fromFile(const QString& path);
  // The demo seed that ships with the stand-in (devservice/seed/demo.json).
  static QString demoSeedPath();

  // The whole document; each route group reads and changes its own top-level section.
  nlohmann::json& data() { return seed_; }
  const nlohmann::json& data() const { return seed_; }

  // A staff entry of "staff" by its "id" or "email"; nullptr when there is none.
  const nlohmann::json* staffById(const QString& id) const;
  const nlohmann::json* staffByEmail(const QString& email) const;
  // A store of "stores" by its "id"; nullptr when there is none.
  const nlohmann::json* storeById(const QString& id) const;

  // Issues a fresh random access token for the staff entry.
  QString issueAccessToken(const QString& staffId);
  // The staff entry that the token was issued for; nullptr for an unknown or revoked token.
  const nlohmann::json* staffForToken(const QString& token) const;
  void revokeToken(const QString& token);
  // The token stops opening routes as an expired one does (401 "TOKEN_EXPIRED").
  void expireAccessToken(const QString& token);
  bool isExpiredAccessToken(const QString& token) const;

  // Refresh tokens, kept apart from the access tokens: a refresh token never opens a route.
  QString issueRefreshToken(const QString& staffId);
  const nlohmann::json* staffForRefreshToken(const QString& token) const;
  void revokeRefreshToken(const QString& token);
  // Ends every session of the staff member: all its access and refresh tokens.
  void revokeAllTokensOf(const QString& staffId);

 private:
  nlohmann::json seed_ = nlohmann::json::object();
  QHash<QString, QString> staffIdByToken_;
  QHash<QString, QString> staffIdByRefreshToken_;
  QSet<QString> expiredTokens_;
};

}  // namespace corvel::devservice
