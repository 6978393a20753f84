#pragma once
// The two bearer tokens of the signed-in session (access and refresh) and the biometric sign-in flag.
//
// They live in the secure store only. Copies that an older release kept in the preferences are read as
// a fallback and moved into the secure store once at start-up (ensureTokenMigration); they are never
// written there. A fresh install (no install marker and no other preference) first wipes what an
// earlier install left in the secure store, since the secure store outlives an uninstall.
//
// Reads are cached for the life of the object. No operation reports a storage failure to its caller
// (except clearBiometricFlag and clearTokens for failures that are not the store's, and the reads and
// writes of the biometric flag): failed reads give "absent" or readFailed, failed writes and deletes
// are logged and skipped.

#include "app/auth/biometric/biometric_prompt_texts.h"
#include "app/auth/ket_qua_bat_sinh_trac.h"
#include "platform/async/clock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace corvel {
namespace platform {
class Preferences;
class SecureStore;
}  // namespace platform
class BiometricService;
class TokenMigrationRun;

inline constexpr char accessTokenKey[] = "access_token";
inline constexpr char refreshTokenKey[] = "refresh_token";
inline constexpr char biometricFlagKey[] = "sinh_trac_tai_khoan";
inline constexpr char biometricKeyRecordKey[] = "khoa_sinh_trac_rieng";
inline constexpr char installMarkerKey[] = "corvel_da_cai";

// The refresh token as read. readFailed means the secure store could not be read: nothing is known
// about the token then, which is not the same as having none.
struct StoredRefreshToken {
  std::optional<QString> value;
  bool readFailed = false;
};

// Flags the access token carries for the client's gates; both false without a readable token.
struct TokenFlags {
  bool mustChangePassword = false;
  bool termsRequired = false;
};

class TokenStore final : public QObject {
  Q_OBJECT

 public:
  // The stores and the clock must outlive this object. The clock gives "now" for the expiry test
  // and the clock skew: the device's own clock unless a test passes another.
  TokenStore(platform::SecureStore& secureStore, platform::Preferences& preferences,
             const platform::Clock& clock = platform::systemClock(), QObject* parent = nullptr);
  ~TokenStore() override;

  [[nodiscard]] QCoro::Task<std::optional<QString>> readAccessToken();
  [[nodiscard]] QCoro::Task<StoredRefreshToken> readRefreshToken();

  // Saves the access token, then the refresh token. Each is in use from the moment it is handed over,
  // even when the secure store then refuses to keep it. A clearTokens that starts while a save is
  // under way wins: the save changes no cache and writes nothing after it, and a write that was
  // already on its way is deleted again (unless a newer save came meanwhile). saveTokens answers
  // whether the pair stuck: false when a clear overtook it.
  [[nodiscard]] QCoro::Task<bool> saveTokens(QString accessToken, QString refreshToken);
  [[nodiscard]] QCoro::Task<void> saveAccessToken(QString token);
  [[nodiscard]] QCoro::Task<void> saveRefreshToken(QString token);

  [[nodiscard]] QCoro::Task<TokenFlags> readTokenFlags();
  // Whether the access token is missing, unreadable, without "exp", or expires before now + margin by
  // the server's clock (the device clock corrected by clockSkew()).
  [[nodiscard]] QCoro::Task<bool> isAccessTokenExpiringWithin(std::chrono::milliseconds margin);

  // Forgets both tokens and the biometric flag: the caches at once, then every stored copy. Until the
  // next save the reads answer "no token", even where the store refused to delete. The tokens are
  // deleted even when clearing the flag fails; a failure that is not the store's is rethrown after.
  [[nodiscard]] QCoro::Task<void> clearTokens();
  // Forgets the biometric flag. A failure of the store is logged and makes the next read go to the
  // store again; any other failure is thrown.
  [[nodiscard]] QCoro::Task<void> clearBiometricFlag();

  // The e-mail of the account that turned biometric sign-in on on this device; none when it is off.
  // Cached once read; throws the store's error (nothing cached then).
  [[nodiscard]] QCoro::Task<std::optional<QString>> readBiometricFlag();
  // Stores the flag and reads it back. Throws std::invalid_argument for an empty e-mail, the store's
  // error, or SinhTracGhiHong when it reads back differently; after a failure the next read asks the
  // store again.
  [[nodiscard]] QCoro::Task<void> writeBiometricFlag(QString email);
  // Turns biometric sign-in on for `email` after one local prompt with `texts`. Every outcome comes
  // back as a value; only a failure that is neither the store's nor the read-back's is thrown.
  [[nodiscard]] QCoro::Task<KetQuaBatSinhTrac> enableBiometricSignIn(QString email, BiometricPromptTexts texts,
                                                                     std::shared_ptr<BiometricService> service);

  // Runs the install-marker rule and the move of legacy tokens, once per object; every caller waits
  // for the same run. Never fails.
  [[nodiscard]] QCoro::Task<void> ensureTokenMigration();

  // Device clock minus the issue time of the last access token saved in this run (0 until then).
  std::chrono::milliseconds clockSkew() const { return clockSkew_; }

 private:
  [[nodiscard]] QCoro::Task<std::optional<QString>> readKey(QString key);
  void useAccessToken(const QString& token);
  void useRefreshToken(const QString& token);
  [[nodiscard]] QCoro::Task<bool> storeToken(QString key, QString token, quint64 clearsBefore);
  [[nodiscard]] QCoro::Task<void> writeSecureLogged(QString key, QString value);
  [[nodiscard]] QCoro::Task<void> removeSecureLogged(QString key);
  void removePreferenceLogged(const QString& key);
  [[nodiscard]] QCoro::Task<void> checkInstallMarker();
  [[nodiscard]] QCoro::Task<void> migrateKey(QString key);
  [[nodiscard]] QCoro::Task<void> migrateTokensToSecureStorage();
  [[nodiscard]] QCoro::Task<void> runMigration(std::shared_ptr<TokenMigrationRun> run);
  bool hasOtherPreferenceKeys() const;

  platform::SecureStore& secureStore_;
  platform::Preferences& preferences_;
  const platform::Clock& clock_;

  std::chrono::milliseconds clockSkew_{0};
  std::optional<QString> cachedAccessToken_;
  std::optional<QString> cachedRefreshToken_;
  // Raised by every save and clear, so that a read that was under way meanwhile does not put an older
  // value back into the cache.
  quint64 accessTokenChanges_ = 0;
  quint64 refreshTokenChanges_ = 0;
  // Set by clearTokens until the next save: a token that the store failed to delete is not read back.
  bool accessTokenCleared_ = false;
  bool refreshTokenCleared_ = false;
  // Raised by every clearTokens: a save that began before it stops.
  quint64 clears_ = 0;
  // The cache of the biometric flag (the e-mail of the account that turned biometric sign-in on).
  std::optional<QString> biometricFlagValue_;
  bool biometricFlagKnown_ = false;

  // The one run of the migration, shared with the task that runs it and with every caller waiting.
  std::shared_ptr<TokenMigrationRun> migration_;
};

}  // namespace corvel
