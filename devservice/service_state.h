#pragma once
// The stand-in's data: the seed document (stores, staff, system status, and whatever sections
// route groups add) plus the sessions: the access and refresh tokens it has issued.
//
// Access tokens are JWTs as the service issues them, signed (HS256) with the stand-in's own key:
// "sub" is the staff id, "iat" and "exp" the issue and expiry times in seconds since the epoch,
// "jti" makes each one unique. A token past its "exp" opens no route, as an expired one.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvel::devservice {

class SeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts of entries of a list as a reply writes them, kept for the next reply: each is stamped
// with the write counts of the state when it was looked up, and stands while they do. Looked up on
// the service's thread, written on a worker.
class EntryTexts {
 public:
  struct Stamp {
    std::uint64_t state = 0;  // the state's last change of its document as a whole
    std::uint64_t entry = 0;  // the last change of this entry alone
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    const nlohmann::json* value = nullptr;
    std::size_t place = 0;
    Stamp stamp;
    QByteArray text;  // empty until found or written
  };

  // Gives each entry the text kept for its place at its stamp, when there is one.
  void look(std::vector<Entry>& entries) const;
  // Keeps the texts of the entries (those stamped alike replace each other).
  void keep(const std::vector<Entry>& entries);
  void clear();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::size_t, std::pair<Stamp, QByteArray>> texts_;
};

class ServiceState {
 public:
  ServiceState();
  // Throws SeedError when the document is not an object or its "staff" or "stores" is not a list.
  explicit ServiceState(nlohmann::json seed);
  // Reads a seed file; throws SeedError naming the file and the fault.
  static ServiceState fromFile(const QString& path);
  // The demo seed that ships with the stand-in (devservice/seed/demo.json).
  static QString demoSeedPath();

  // The whole document; each route group reads and changes its own top-level section. Reads go
  // through the const form. The other form is for a change: while a snapshot is held, it first
  // makes the document this state's own (a copy, made on this thread), and a reference read before
  // then leads into the document left to the snapshot, no longer into the state. Any change may
  // follow, so it lets go of every kept text of an order.
  nlohmann::json& data();
  const nlohmann::json& data() const { return *seed_; }
  // The document as it stands, for a reader on another thread: it never changes while the reader
  // holds it, since this state changes its own copy from then on. Taking one costs nothing.
  std::shared_ptr<const nlohmann::json> snapshot() const { return seed_; }
  // Lets go of the documents that changes left to the snapshots' readers. References read from
  // them before the change lead there; the service calls this once a request has been handled.
  void releaseLeftBehind() { leftBehind_.clear(); }

  // A staff entry of "staff" by its "id" or "email"; nullptr when there is none.
  const nlohmann::json* staffById(const QString& id) const;
  const nlohmann::json* staffByEmail(const QString& email) const;
  // A store of "stores" by its "id"; nullptr when there is none.
  const nlohmann::json* storeById(const QString& id) const;
  // The first entry of "orders" with this "id"; nullptr when there is none. A busy store holds
  // thousands of orders: an index by id, checked at each use and grown as orders are appended,
  // spares reading them all, and any other change of the list makes it read the list again.
  // The other form is for a change of that order alone: its kept text no longer stands.
  nlohmann::json* orderById(std::string_view id);
  const nlohmann::json* orderById(std::string_view id) const;
  // Appends an order to "orders" (made a list first when it is not one): the kept texts of the
  // orders before it still stand.
  void appendOrder(nlohmann::json order);

  // The texts of "orders" entries that list replies keep, and the stamp that the entry at this
  // place of "orders" has now.
  const std::shared_ptr<EntryTexts>& orderTexts() const { return orderTexts_; }
  EntryTexts::Stamp orderStamp(std::size_t place) const;

  // How long a new access token lasts (15 minutes unless set).
  void setAccessTokenLifetime(std::chrono::seconds lifetime) { accessTokenLifetime_ = lifetime; }
  // Keeps the sessions (the signing key and every token) in this JSON file: read now when it exists,
  // written after every change, so a stand-in started again still knows them. Throws SeedError when
  // the file exists but cannot be read.
  void keepSessionsIn(const QString& path);

  // Issues a fresh access token (a signed JWT) for the staff entry.
  QString issueAccessToken(const QString& staffId);
  // The staff entry that the token was issued for; nullptr for an unknown, revoked or expired token.
  const nlohmann::json* staffForToken(const QString& token) const;
  void revokeToken(const QString& token);
  // The token stops opening routes as an expired one does (401 "TOKEN_EXPIRED").
  void expireAccessToken(const QString& token);
  // Expired by expireAccessToken or by its "exp".
  bool isExpiredAccessToken(const QString& token) const;

  // Refresh tokens, kept apart from the access tokens: a refresh token never opens a route.
  QString issueRefreshToken(const QString& staffId);
  const nlohmann::json* staffForRefreshToken(const QString& token) const;
  void revokeRefreshToken(const QString& token);
  // Ends every session of the staff member: all its access and refresh tokens.
  void revokeAllTokensOf(const QString& staffId);

 private:
  // Whether the token carries this stand-in's signature and an "exp" still ahead.
  bool isSignedAndCurrent(const QString& token) const;
  void saveSessions() const;
  // Makes the document this state's own (see data()).
  nlohmann::json& own();

  // The place of the order in "orders", read through the index.
  std::optional<std::size_t> orderPlace(const nlohmann::json& orders, std::string_view id) const;

  // Shared with the snapshots handed out; changed only while this state holds it alone.
  std::shared_ptr<nlohmann::json> seed_ = std::make_shared<nlohmann::json>(nlohmann::json::object());
  std::vector<std::shared_ptr<nlohmann::json>> leftBehind_;
  QByteArray signingKey_;
  std::chrono::seconds accessTokenLifetime_{15 * 60};
  QString sessionsFile_;
  QHash<QString, QString> staffIdByToken_;
  QHash<QString, QString> staffIdByRefreshToken_;
  QSet<QString> expiredTokens_;
  mutable std::unordered_map<std::string, std::size_t> orderIndex_;  // id → place in "orders"
  mutable std::size_t indexedOrders_ = 0;                            // the places read into it
  std::shared_ptr<EntryTexts> orderTexts_ = std::make_shared<EntryTexts>();
  std::uint64_t documentStamp_;                               // see EntryTexts::Stamp
  std::unordered_map<std::size_t, std::uint64_t> orderStamps_;  // place in "orders" → its stamp
};

}  // namespace corvel::devservice
