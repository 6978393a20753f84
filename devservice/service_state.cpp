#include "devservice/service_state.h"

#include <QFile>
#include <QRandomGenerator>

namespace corvel::devservice {
namespace {

const nlohmann::json* findIn(const nlohmann::json& list, const char* key, const QString& value) {
  if (!list.is_array()) return nullptr;
  const std::string wanted = value.toStdString();
  for (const nlohmann::json& entry : list) {
    const auto it = entry.find(key);
    if (it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == wanted) return &entry;
  }
  return nullptr;
}

QString randomToken() {
  QByteArray random(24, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  return QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

ServiceState::ServiceState(nlohmann::json seed) : seed_(std::move(seed)) {
  if (!seed_.is_object()) throw SeedError("the seed is not a JSON object");
  for (const char* list : {"stores", "staff"}) {
    if (seed_.contains(list) && !seed_[list].is_array()) {
      throw SeedError(std::string("the seed's \"") + list + "\" is not a list");
    }
  }
}

ServiceState ServiceState::fromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SeedError(QString("cannot read the seed file " + path + ": " + file.errorString()).toStdString());
  }
  const QByteArray text = file.readAll();
  nlohmann::json seed = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  if (seed.is_discarded()) throw SeedError(QString("the seed file is not JSON: " + path).toStdString());
  try {
    return ServiceState(std::move(seed));
  } catch (const SeedError& error) {
    throw SeedError(QString("seed file " + path + ": ").toStdString() + error.what());
  }
}

QString ServiceState::demoSeedPath() {
  return QStringLiteral(CORVEL_DEVSERVICE_SEED_DIR "/seed/demo.json");
}

const nlohmann::json* ServiceState::staffById(const QString& id) const {
  return seed_.contains("staff") ? findIn(seed_["staff"], "id", id) : nullptr;
}

const nlohmann::json* ServiceState::staffByEmail(const QString& email) const {
  return seed_.contains("staff") ? findIn(seed_["staff"], "email", email) : nullptr;
}

const nlohmann::json* ServiceState::storeById(const QString& id) const {
  return seed_.contains("stores") ? findIn(seed_["stores"], "id", id) : nullptr;
}

QString ServiceState::issueAccessToken(const QString& staffId) {
  const QString token = randomToken();
  staffIdByToken_.insert(token, staffId);
  return token;
}

const nlohmann::json* ServiceState::staffForToken(const QString& token) const {
  const auto it = staffIdByToken_.constFind(token);
  return it == staffIdByToken_.constEnd() ? nullptr : staffById(it.value());
}

void ServiceState::revokeToken(const QString& token) {
  staffIdByToken_.remove(token);
}

void ServiceState::expireAccessToken(const QString& token) {
  if (staffIdByToken_.remove(token) > 0) expiredTokens_.insert(token);
}

bool ServiceState::isExpiredAccessToken(const QString& token) const {
  return expiredTokens_.contains(token);
}

void ServiceState::revokeAllTokensOf(const QString& staffId) {
  for (QHash<QString, QString>* tokens : {&staffIdByToken_, &staffIdByRefreshToken_}) {
    for (auto it = tokens->begin(); it != tokens->end();) {
      it = it.value() == staffId ? tokens->erase(it) : std::next(it);
    }
  }
}

QString ServiceState::issueRefreshToken(const QString& staffId) {
  const QString token = randomToken();
  staffIdByRefreshToken_.insert(token, staffId);
  return token;
}

const nlohmann::json* ServiceState::staffForRefreshToken(const QString& token) const {
  const auto it = staffIdByRefreshToken_.constFind(token);
  return it == staffIdByRefreshToken_.constEnd() ? nullptr : staffById(it.value());
}

void ServiceState::revokeRefreshToken(const QString& token) {
  staffIdByRefreshToken_.remove(token);
}

}  // namespace corvel::devservice
