#include "app/auth/token_store.h"

#include "app/auth/jwt_claims.h"
#include "app/core/log/debug_log.h"
#include "platform/async/uncaught_error.h"
#include "platform/storage/preferences.h"
#include "platform/storage/secure_store.h"

#include <QCoroSignal>
#include <QPointer>
#include <algorithm>
#include <exception>

namespace corvel {

// The state of one migration run. The running task and every waiting caller hold it, so a caller
// still learns that the run ended when the store itself has gone meanwhile.
class TokenMigrationRun final : public QObject {
  Q_OBJECT

 public:
  bool done = false;

  void finish() {
    done = true;
    Q_EMIT finished();
  }

 Q_SIGNALS:
  void finished();
};

namespace {

const char* const tokenKeys[] = {accessTokenKey, refreshTokenKey};
// What a fresh install removes from the secure store, in this order.
const char* const freshInstallKeys[] = {accessTokenKey, refreshTokenKey, biometricFlagKey, biometricKeyRecordKey};

QString key(const char* name) { return QString::fromLatin1(name); }

void logAuth(const QString& message) { debugLog("[auth] ", message); }

}  // namespace

TokenStore::TokenStore(platform::SecureStore& secureStore, platform::Preferences& preferences,
                       const platform::Clock& clock, QObject* parent)
    : QObject(parent), secureStore_(secureStore), preferences_(preferences), clock_(clock) {}

TokenStore::~TokenStore() = default;

// Reads --------------------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> TokenStore::readKey(QString name) {
  QPointer<TokenStore> self(this);
  const std::optional<QString> secure = co_await secureStore_.read(name);
  if (secure && !secure->isEmpty()) co_return secure;
  if (!self) co_return std::nullopt;
  co_return preferences_.get(name);
}

// QCoro 0.8 moves from a non-const lvalue given to co_return: members are returned as copies.

QCoro::Task<std::optional<QString>> TokenStore::readAccessToken() {
  if (cachedAccessToken_) co_return std::optional<QString>(cachedAccessToken_);
  if (accessTokenCleared_) co_return std::nullopt;
  QPointer<TokenStore> self(this);
  const quint64 changesBefore = accessTokenChanges_;
  std::exception_ptr failure;
  std::optional<QString> value;
  try {
    value = co_await readKey(key(accessTokenKey));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return std::nullopt;
  // A save or a clear while the store was being read has the newer answer.
  if (accessTokenChanges_ != changesBefore) co_return std::optional<QString>(cachedAccessToken_);
  if (failure) {
    logAuth(QStringLiteral("KHÔNG đọc được access_token: ") + platform::describeError(failure));
    co_return std::nullopt;  // the cache stays empty, so the next call reads again
  }
  cachedAccessToken_ = value;
  co_return value;
}

QCoro::Task<StoredRefreshToken> TokenStore::readRefreshToken() {
  if (cachedRefreshToken_) co_return StoredRefreshToken{cachedRefreshToken_, false};
  if (refreshTokenCleared_) co_return StoredRefreshToken{std::nullopt, false};
  QPointer<TokenStore> self(this);
  const quint64 changesBefore = refreshTokenChanges_;
  std::exception_ptr failure;
  std::optional<QString> value;
  try {
    value = co_await readKey(key(refreshTokenKey));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return StoredRefreshToken{std::nullopt, true};
  if (refreshTokenChanges_ != changesBefore) co_return StoredRefreshToken{cachedRefreshToken_, false};
  if (failure) {
    logAuth(QStringLiteral("KHÔNG đọc được refresh_token: ") + platform::describeError(failure));
    co_return StoredRefreshToken{std::nullopt, true};
  }
  cachedRefreshToken_ = value;
  co_return StoredRefreshToken{value, false};
}

QCoro::Task<TokenFlags> TokenStore::readTokenFlags() {
  const std::optional<QString> token = co_await readAccessToken();
  if (!token) co_return TokenFlags{};
  const std::optional<nlohmann::json> payload = decodeJwtPayload(*token);
  if (!payload) co_return TokenFlags{};
  co_return TokenFlags{readJwtTrue(*payload, "must_change_password"), readJwtTrue(*payload, "terms_required")};
}

QCoro::Task<bool> TokenStore::isAccessTokenExpiringWithin(std::chrono::milliseconds margin) {
  QPointer<TokenStore> self(this);
  const std::optional<QString> token = co_await readAccessToken();
  if (!self || !token || token->isEmpty()) co_return true;
  const std::optional<QDateTime> expiry = readJwtTime(*token, "exp");
  if (!expiry) co_return true;
  const QDateTime serverNow = clock_.now().addMSecs(-clockSkew_.count());
  co_return serverNow.addMSecs(margin.count()) > *expiry;
}

// Writes -------------------------------------------------------------------------------------------

QCoro::Task<void> TokenStore::writeSecureLogged(QString name, QString value) {
  try {
    co_await secureStore_.write(name, value);
  } catch (...) {
    // A token the store cannot keep (too large, store unavailable) stays in use for this run only.
    logAuth(QStringLiteral("KHÔNG ghi được ") + name + QStringLiteral(": ") + platform::describeError(std::current_exception()));
  }
}

QCoro::Task<void> TokenStore::removeSecureLogged(QString name) {
  try {
    co_await secureStore_.remove(name);
  } catch (...) {
    logAuth(QStringLiteral("KHÔNG xoá được ") + name + QStringLiteral(": ") + platform::describeError(std::current_exception()));
  }
}

void TokenStore::removePreferenceLogged(const QString& name) {
  try {
    preferences_.remove(name);
  } catch (...) {
    logAuth(QStringLiteral("KHÔNG xoá được ") + name + QStringLiteral(" (preferences): ") +
            platform::describeError(std::current_exception()));
  }
}

void TokenStore::useAccessToken(const QString& token) {
  // The cache first: when the write fails, the token is still used until the process ends.
  ++accessTokenChanges_;
  accessTokenCleared_ = false;
  cachedAccessToken_ = token;
  if (const std::optional<QDateTime> issuedAt = readJwtTime(token, "iat")) {
    clockSkew_ = std::chrono::milliseconds(issuedAt->msecsTo(clock_.now()));
  }
}

void TokenStore::useRefreshToken(const QString& token) {
  ++refreshTokenChanges_;
  refreshTokenCleared_ = false;
  cachedRefreshToken_ = token;
}

// Writes the token; false when a clear came while the write was under way. That write may have
// landed after the clear's delete, so it is deleted again, unless a newer save of the key began
// since the clear (its own write follows).
QCoro::Task<bool> TokenStore::storeToken(QString name, QString token, quint64 clearsBefore) {
  QPointer<TokenStore> self(this);
  co_await writeSecureLogged(name, token);
  if (!self) co_return false;
  if (clears_ == clearsBefore) co_return true;
  const bool stillCleared = name == key(accessTokenKey) ? accessTokenCleared_ : refreshTokenCleared_;
  if (stillCleared) co_await removeSecureLogged(name);
  co_return false;
}

QCoro::Task<void> TokenStore::saveAccessToken(QString token) {
  const quint64 clearsBefore = clears_;
  useAccessToken(token);
  co_await storeToken(key(accessTokenKey), token, clearsBefore);
}

QCoro::Task<void> TokenStore::saveRefreshToken(QString token) {
  const quint64 clearsBefore = clears_;
  useRefreshToken(token);
  co_await storeToken(key(refreshTokenKey), token, clearsBefore);
}

QCoro::Task<bool> TokenStore::saveTokens(QString accessToken, QString refreshToken) {
  const quint64 clearsBefore = clears_;
  useAccessToken(accessToken);
  const bool accessStuck = co_await storeToken(key(accessTokenKey), accessToken, clearsBefore);
  // Here `this` is known alive only when the access token stuck.
  if (!accessStuck) co_return false;
  useRefreshToken(refreshToken);
  const bool refreshStuck = co_await storeToken(key(refreshTokenKey), refreshToken, clearsBefore);
  co_return refreshStuck;
}

// Clearing -----------------------------------------------------------------------------------------

QCoro::Task<void> TokenStore::clearBiometricFlag() {
  QPointer<TokenStore> self(this);
  biometricFlagValue_.reset();
  biometricFlagKnown_ = true;
  try {
    co_await secureStore_.remove(key(biometricFlagKey));
  } catch (const platform::SecureStoreError& e) {
    logAuth(QStringLiteral("KHÔNG xoá được ") + key(biometricFlagKey) + QStringLiteral(": ") +
            QString::fromUtf8(e.what()));
    if (self) biometricFlagKnown_ = false;  // the next read asks the store again
  } catch (...) {
    if (self) biometricFlagKnown_ = false;
    throw;
  }
}

QCoro::Task<void> TokenStore::clearTokens() {
  QPointer<TokenStore> self(this);
  ++clears_;
  ++accessTokenChanges_;
  ++refreshTokenChanges_;
  cachedAccessToken_.reset();
  cachedRefreshToken_.reset();
  // Signed out for the rest of this run, even if the store refuses to delete what it holds.
  accessTokenCleared_ = true;
  refreshTokenCleared_ = true;

  // A sign-out never leaves the tokens on disk: they go even when the flag could not be cleared.
  std::exception_ptr flagFailure;
  try {
    co_await clearBiometricFlag();
  } catch (...) {
    flagFailure = std::current_exception();
    logAuth(QStringLiteral("KHÔNG xoá được ") + key(biometricFlagKey) + QStringLiteral(": ") + platform::describeError(flagFailure));
  }
  if (!self) co_return;
  for (const char* name : tokenKeys) {
    // A save that began after this clear (a new sign-in) keeps what it writes.
    const bool stillCleared = key(name) == key(accessTokenKey) ? accessTokenCleared_ : refreshTokenCleared_;
    if (stillCleared) co_await removeSecureLogged(key(name));
    if (!self) co_return;
  }
  for (const char* name : tokenKeys) removePreferenceLogged(key(name));
  if (flagFailure) std::rethrow_exception(flagFailure);
}

// Install marker and migration ---------------------------------------------------------------------

bool TokenStore::hasOtherPreferenceKeys() const {
  const QString marker = key(installMarkerKey);
  const QStringList keys = preferences_.keys();
  return std::any_of(keys.cbegin(), keys.cend(), [&marker](const QString& k) { return k != marker; });
}

QCoro::Task<void> TokenStore::checkInstallMarker() {
  QPointer<TokenStore> self(this);
  try {
    if (preferences_.get(key(installMarkerKey))) co_return;
    if (!hasOtherPreferenceKeys()) {
      // A fresh install: the secure store may still hold what an uninstalled copy left behind.
      for (const char* name : freshInstallKeys) {
        co_await secureStore_.remove(key(name));
        if (!self) co_return;
      }
    }
    preferences_.set(key(installMarkerKey), QStringLiteral("1"));
  } catch (...) {
    // Without the marker the rule runs again at the next start.
    logAuth(QStringLiteral("kiểm dấu cài đặt hỏng: ") + platform::describeError(std::current_exception()));
  }
}

QCoro::Task<void> TokenStore::migrateKey(QString name) {
  QPointer<TokenStore> self(this);
  try {
    const std::optional<QString> legacy = preferences_.get(name);
    if (!legacy || legacy->isEmpty()) co_return;

    const std::optional<QString> secure = co_await secureStore_.read(name);
    if (!self) co_return;
    // A value already in the secure store wins over the legacy copy.
    QString expected;
    if (secure && !secure->isEmpty()) {
      expected = *secure;
    } else {
      co_await secureStore_.write(name, *legacy);
      if (!self) co_return;
      expected = *legacy;
    }

    const std::optional<QString> readBack = co_await secureStore_.read(name);
    if (!self) co_return;
    if (readBack && *readBack == expected) {
      preferences_.remove(name);
    } else {
      logAuth(QStringLiteral("di trú ") + name + QStringLiteral(" hỏng ⇒ GIỮ bản cũ: đọc lại không khớp bản vừa ghi"));
    }
  } catch (...) {
    logAuth(QStringLiteral("di trú ") + name + QStringLiteral(" hỏng ⇒ GIỮ bản cũ: ") +
            platform::describeError(std::current_exception()));
  }
}

QCoro::Task<void> TokenStore::migrateTokensToSecureStorage() {
  QPointer<TokenStore> self(this);
  co_await checkInstallMarker();
  for (const char* name : tokenKeys) {
    if (!self) co_return;
    co_await migrateKey(key(name));
  }
}

QCoro::Task<void> TokenStore::runMigration(std::shared_ptr<TokenMigrationRun> run) {
  co_await migrateTokensToSecureStorage();
  run->finish();  // `this` may be gone by now; run is kept alive by this frame
}

QCoro::Task<void> TokenStore::ensureTokenMigration() {
  if (!migration_) {
    migration_ = std::make_shared<TokenMigrationRun>();
    // Runs on its own: the task's frame lives until the migration ends, whoever waits for it.
    QCoro::Task<void> started = runMigration(migration_);
    Q_UNUSED(started);
  }
  const std::shared_ptr<TokenMigrationRun> run = migration_;
  if (run->done) co_return;
  co_await qCoro(run.get(), &TokenMigrationRun::finished);
}

}  // namespace corvel

#include "token_store.moc"
