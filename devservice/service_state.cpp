/*
 * Holds the JSON document behind the routes and the tokens that sign staff in. Changes to the
 * document pass through own(), which copies it while a snapshot is out, and leave new stamps, so
 * that a kept order text counts only while its stamp still matches. Orders are found through an
 * index that is checked at each use and rebuilt when the list no longer agrees with it. Token
 * changes end in saveSessions(), which writes the file that keepSessionsIn() named, and a token
 * leads to a staff entry only through the maps kept here.
 */
#include "devservice/service_state.h"

#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <atomic>
#include <utility>

namespace corvel::devservice {
namespace {

// The first match wins. An entry that is no object, lacks the key or holds something other than a
// string there is passed over. The pointer leads into the list itself, so it does not outlast a
// change that moves or removes the entry.
const nlohmann::json* findIn(const nlohmann::json& list, const char* key, const QString& value) {
  if (!list.is_array()) return nullptr;
  const std::string wanted = value.toStdString();
  for (const nlohmann::json& entry : list) {
    const auto it = entry.find(key);
    if (it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == wanted) return &entry;
  }
  return nullptr;
}

QByteArray randomBytes(qsizetype size) {
  QByteArray random(size, Qt::Uninitialized);
  // fillRange() writes whole 32-bit words, so the size must be a multiple of 4 or the last bytes
  // stay unset. The callers ask for 24 and 32 bytes, which are 6 and 8 words.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  return random;
}

QByteArray base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString randomToken() { return QString::fromLatin1(base64Url(randomBytes(24))); }

QByteArray signature(const QByteArray& signingInput, const QByteArray& key) {
  return base64Url(QMessageAuthenticationCode::hash(signingInput, key, QCryptographicHash::Sha256));
}

nlohmann::json tokenMap(const QHash<QString, QString>& tokens) {
  nlohmann::json out = nlohmann::json::object();
  for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) out[it.key().toStdString()] = it.value().toStdString();
  return out;
}

// Anything but an object gives no tokens, and values that are not strings are dropped, so neither
// makes the reading of a sessions file throw.
QHash<QString, QString> tokenMapFrom(const nlohmann::json& map) {
  QHash<QString, QString> tokens;
  if (!map.is_object()) return tokens;
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it->is_string())
      tokens.insert(QString::fromStdString(it.key()), QString::fromStdString(it->get<std::string>()));
  }
  return tokens;
}

// Every stamp is new in the process, so that no two states, nor two changes, ever give the same.
std::uint64_t nextStamp() {
  // The first stamp given is 1, which leaves 0 free to mean "no change of its own" in
  // orderStamp().
  static std::atomic<std::uint64_t> stamps{0};
  return ++stamps;
}

}  // namespace

void EntryTexts::look(std::vector<Entry>& entries) const {
  const std::lock_guard lock(mutex_);
  for (Entry& entry : entries) {
    const auto kept = texts_.find(entry.place);
    // Without a text under exactly this stamp the entry stays as it came; a text still empty
    // afterwards has to be written by the caller.
    if (kept != texts_.end() && kept->second.first == entry.stamp) entry.text = kept->second.second;
  }
}

void EntryTexts::keep(const std::vector<Entry>& entries) {
  const std::lock_guard lock(mutex_);
  // There is one text per place, whatever its stamp. A worker may finish after clear() and put an
  // outdated text back; look() then passes over it, as the stamps differ.
  for (const Entry& entry : entries) texts_.insert_or_assign(entry.place, std::pair{entry.stamp, entry.text});
}

void EntryTexts::clear() {
  const std::lock_guard lock(mutex_);
  texts_.clear();
}

ServiceState::ServiceState() : signingKey_(randomBytes(32)), documentStamp_(nextStamp()) {}

ServiceState::ServiceState(nlohmann::json seed)
    : seed_(std::make_shared<nlohmann::json>(std::move(seed))),
      signingKey_(randomBytes(32)),
      documentStamp_(nextStamp()) {
  const nlohmann::json& document = *seed_;
  if (!document.is_object()) throw SeedError("the seed is not a JSON object");
  // A missing list is accepted, only one of the wrong type is refused. contains() has to come
  // first, because the const operator[] must not be used with a key that is absent.
  for (const char* list : {"stores", "staff"}) {
    if (document.contains(list) && !document[list].is_array()) {
      throw SeedError(std::string("the seed's \"") + list + "\" is not a list");
    }
  }
}

// The new document stamp alone outdates every earlier text; the clearing frees what can no longer
// match. The stamp is taken at the call, so a later change through a kept reference goes
// unstamped: call data() again for it.
nlohmann::json& ServiceState::data() {
  documentStamp_ = nextStamp();
  orderStamps_.clear();
  orderTexts_->clear();
  return own();
}

// If the document has stamp 7 and one order is then changed under stamp 9, that order gives {7,
// 9}, while an order untouched since gives {7, 0}.
EntryTexts::Stamp ServiceState::orderStamp(std::size_t place) const {
  const auto stamp = orderStamps_.find(place);
  return {documentStamp_, stamp == orderStamps_.end() ? 0 : stamp->second};
}

nlohmann::json& ServiceState::own() {
  // Only this thread hands out snapshots, so a count of one cannot rise meanwhile; the fence
  // orders a reader's last look at the document, before it let go, ahead of the change.
  if (seed_.use_count() > 1) {
    auto own = std::make_shared<nlohmann::json>(std::as_const(*seed_));
    // The old document is set aside, not dropped, so that references read from it earlier in the
    // same request stay valid even when the snapshot's reader lets go first.
    leftBehind_.push_back(std::exchange(seed_, std::move(own)));
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  return *seed_;
}

ServiceState ServiceState::fromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SeedError(QString("cannot read the seed file " + path + ": " + file.errorString()).toStdString());
  }
  const QByteArray text = file.readAll();
  // With exceptions turned off, a failed parse comes back as a discarded value.
  nlohmann::json seed = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  if (seed.is_discarded()) throw SeedError(QString("the seed file is not JSON: " + path).toStdString());
  try {
    return ServiceState(std::move(seed));
  } catch (const SeedError& error) {
    // The constructor does not know the file, so its message is thrown again with the path in
    // front.
    throw SeedError(QString("seed file " + path + ": ").toStdString() + error.what());
  }
}

QString ServiceState::demoSeedPath() { return QStringLiteral(CORVEL_DEVSERVICE_SEED_DIR "/seed/demo.json"); }

// In a const method data() is the reading form, so a lookup neither copies the document nor
// outdates a stamp.
const nlohmann::json* ServiceState::staffById(const QString& id) const {
  return data().contains("staff") ? findIn(data()["staff"], "id", id) : nullptr;
}

const nlohmann::json* ServiceState::staffByEmail(const QString& email) const {
  return data().contains("staff") ? findIn(data()["staff"], "email", email) : nullptr;
}

// Although const, this writes orderIndex_ and indexedOrders_, which no lock guards, so the calls
// must stay on one thread.
std::optional<std::size_t> ServiceState::orderPlace(const nlohmann::json& orders, std::string_view id) const {
  const auto idAt = [&](std::size_t place) -> std::string_view {
    const nlohmann::json& entry = orders[place];
    if (!entry.is_object()) return {};
    const auto found = entry.find("id");
    return found != entry.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                      : std::string_view();
  };
  const auto readFrom = [&](std::size_t from) {
    for (indexedOrders_ = from; indexedOrders_ < orders.size(); ++indexedOrders_) {
      // emplace() leaves an id that is already indexed alone, so of two orders with the same id
      // the earlier place wins. The loop counts in the member itself, which is how the next look
      // knows where to go on.
      orderIndex_.emplace(std::string(idAt(indexedOrders_)), indexedOrders_);
    }
  };
  const std::string key(id);
  const auto lookUp = [&]() -> std::optional<std::size_t> {
    const auto found = orderIndex_.find(key);
    // A hit in the index is only a hint: the place may lie past the end by now or hold another
    // order, so the id there is compared again.
    if (found == orderIndex_.end() || found->second >= orders.size() || idAt(found->second) != id) return {};
    return found->second;
  };
  // The orders appended since the last look, then, when the index still does not hold the order
  // where the list does (the list changed otherwise, or the id is not there), the whole list again.
  // A copy of the document keeps every order in its place, so the index holds across one.
  if (indexedOrders_ > orders.size()) {
    orderIndex_.clear();
    indexedOrders_ = 0;
  }
  // With 1000 orders indexed and 2 appended since, only places 1000 and 1001 are read here.
  readFrom(indexedOrders_);
  if (std::optional<std::size_t> place = lookUp()) return place;
  // An unknown id comes this way too, at the cost of reading the whole list.
  orderIndex_.clear();
  readFrom(0);
  return lookUp();
}

const nlohmann::json* ServiceState::orderById(std::string_view id) const {
  const nlohmann::json& seed = data();
  const auto orders = seed.find("orders");
  if (orders == seed.end() || !orders->is_array()) return nullptr;
  const std::optional<std::size_t> place = orderPlace(*orders, id);
  return place ? &(*orders)[*place] : nullptr;
}

nlohmann::json* ServiceState::orderById(std::string_view id) {
  nlohmann::json& seed = own();  // this state's own from here, so the order found may change
  const auto orders = seed.find("orders");
  if (orders == seed.end() || !orders->is_array()) return nullptr;
  const std::optional<std::size_t> place = orderPlace(*orders, id);
  if (!place) return nullptr;
  // The stamp is set before the caller writes, so each later change needs a new lookup. Only this
  // order is stamped; changing another one through the document would leave its old text standing.
  orderStamps_.insert_or_assign(*place, nextStamp());
  return &(*orders)[*place];
}

void ServiceState::appendOrder(nlohmann::json order) {
  nlohmann::json& seed = own();
  const auto orders = seed.find("orders");
  if (orders == seed.end() || !orders->is_array()) {
    // The whole section is replaced here, so this goes through data(), which outdates the stamps
    // and texts kept by place.
    data()["orders"] = nlohmann::json::array({std::move(order)});
    return;
  }
  // A place the list never had under this document's stamp: no kept text stands for it, and the
  // stamp of its own says so in any case.
  orderStamps_.insert_or_assign(orders->size(), nextStamp());
  // The index is not touched: the next orderPlace() reads the new order in. push_back() may move
  // the entries, so pointers from orderById() must not be used after it.
  orders->push_back(std::move(order));
}

const nlohmann::json* ServiceState::storeById(const QString& id) const {
  return data().contains("stores") ? findIn(data()["stores"], "id", id) : nullptr;
}

void ServiceState::keepSessionsIn(const QString& path) {
  sessionsFile_ = path;
  QFile file(path);
  // A missing file is written at once with the present key and tokens.
  if (!file.exists()) {
    saveSessions();
    return;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    throw SeedError(QString("cannot read the sessions file " + path + ": " + file.errorString()).toStdString());
  }
  const QByteArray text = file.readAll();
  const nlohmann::json sessions = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  if (!sessions.is_object() || !sessions.value("key", nlohmann::json()).is_string()) {
    throw SeedError(QString("the sessions file is not one of the stand-in's: " + path).toStdString());
  }
  // The key has to come from the file along with the tokens, since those signed with another key
  // would fail in isSignedAndCurrent().
  signingKey_ = QByteArray::fromBase64(QByteArray::fromStdString(sessions["key"].get<std::string>()));
  staffIdByToken_ = tokenMapFrom(sessions.value("access", nlohmann::json::object()));
  staffIdByRefreshToken_ = tokenMapFrom(sessions.value("refresh", nlohmann::json::object()));
  expiredTokens_.clear();
  for (const nlohmann::json& token : sessions.value("expired", nlohmann::json::array())) {
    if (token.is_string()) expiredTokens_.insert(QString::fromStdString(token.get<std::string>()));
  }
}

void ServiceState::saveSessions() const {
  // Until keepSessionsIn() names a file, the sessions live in memory only.
  if (sessionsFile_.isEmpty()) return;
  nlohmann::json expired = nlohmann::json::array();
  for (const QString& token : expiredTokens_) expired.push_back(token.toStdString());
  const nlohmann::json sessions = {{"key", signingKey_.toBase64().toStdString()},
                                   {"access", tokenMap(staffIdByToken_)},
                                   {"refresh", tokenMap(staffIdByRefreshToken_)},
                                   {"expired", expired}};
  // QSaveFile writes to a temporary file that takes the old one's place on commit(), so an
  // interrupted write leaves the earlier sessions whole.
  QSaveFile file(sessionsFile_);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QByteArray::fromStdString(sessions.dump(2)));
    file.commit();
  }
}

QString ServiceState::issueAccessToken(const QString& staffId) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const nlohmann::json claims = {{"sub", staffId.toStdString()},
                                 {"iat", now},
                                 {"exp", now + accessTokenLifetime_.count()},
                                 {"jti", randomToken().toStdString()}};
  // The signature covers the encoded header and claims, joined by a dot, exactly as they are sent;
  // isSignedAndCurrent() puts the same bytes together again from the token's first two parts.
  const QByteArray signingInput =
      base64Url(QByteArray::fromStdString(header.dump())) + '.' + base64Url(QByteArray::fromStdString(claims.dump()));
  const QString token = QString::fromLatin1(signingInput + '.' + signature(signingInput, signingKey_));
  staffIdByToken_.insert(token, staffId);
  saveSessions();
  return token;
}

bool ServiceState::isSignedAndCurrent(const QString& token) const {
  const QByteArray bytes = token.toLatin1();
  const QList<QByteArray> parts = bytes.split('.');
  if (parts.size() != 3) return false;
  const QByteArray signingInput = parts[0] + '.' + parts[1];
  // The signature is compared before the payload is decoded, so only claims signed with this key
  // are ever parsed.
  if (signature(signingInput, signingKey_) != parts[2]) return false;
  const QByteArray payload = QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding);
  const nlohmann::json claims = nlohmann::json::parse(payload.constBegin(), payload.constEnd(), nullptr, false);
  if (!claims.is_object() || !claims.value("exp", nlohmann::json()).is_number()) return false;
  // The second of "exp" itself is already too late: issued at 1000 with a lifetime of 900, a token
  // holds through 1899 and fails at 1900.
  return QDateTime::currentSecsSinceEpoch() < claims["exp"].get<qint64>();
}

const nlohmann::json* ServiceState::staffForToken(const QString& token) const {
  const auto it = staffIdByToken_.constFind(token);
  // Both checks are needed: a revoked token still carries a good signature, and one still in the
  // map may have run out.
  if (it == staffIdByToken_.constEnd() || !isSignedAndCurrent(token)) return nullptr;
  return staffById(it.value());
}

void ServiceState::revokeToken(const QString& token) {
  staffIdByToken_.remove(token);
  saveSessions();
}

void ServiceState::expireAccessToken(const QString& token) {
  // Only a token still in the map moves to the expired ones, so an unknown or revoked one is not
  // reported as expired afterwards.
  if (staffIdByToken_.remove(token) > 0) expiredTokens_.insert(token);
  saveSessions();
}

bool ServiceState::isExpiredAccessToken(const QString& token) const {
  return expiredTokens_.contains(token) || (staffIdByToken_.contains(token) && !isSignedAndCurrent(token));
}

void ServiceState::revokeAllTokensOf(const QString& staffId) {
  for (QHash<QString, QString>* tokens : {&staffIdByToken_, &staffIdByRefreshToken_}) {
    for (auto it = tokens->begin(); it != tokens->end();) {
      // erase() returns the entry after the removed one, so the iterator steps on by itself only
      // past entries that stay.
      it = it.value() == staffId ? tokens->erase(it) : std::next(it);
    }
  }
  saveSessions();
}

// This token is plain random text without a signature or an expiry time. Being in the map is all
// that makes it valid, and issuing another leaves the earlier ones in force until they are
// revoked.
QString ServiceState::issueRefreshToken(const QString& staffId) {
  const QString token = randomToken();
  staffIdByRefreshToken_.insert(token, staffId);
  saveSessions();
  return token;
}

const nlohmann::json* ServiceState::staffForRefreshToken(const QString& token) const {
  const auto it = staffIdByRefreshToken_.constFind(token);
  return it == staffIdByRefreshToken_.constEnd() ? nullptr : staffById(it.value());
}

void ServiceState::revokeRefreshToken(const QString& token) {
  staffIdByRefreshToken_.remove(token);
  saveSessions();
}

}  // namespace corvel::devservice
