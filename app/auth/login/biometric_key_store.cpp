/*
 * Reads and removes the stored biometric key record, treating its text as unreliable input.
 * Reading goes from the secure store through parseBiometricKeyRecord(), so a caller gets either a
 * record with both fields filled or none. Deleting reports a store failure only to the log.
 */
#include "app/auth/login/biometric_key_store.h"

#include "app/auth/token_store.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/log/debug_log.h"
#include "platform/reactive/required_provider.h"
#include "platform/storage/secure_store.h"

#include <nlohmann/json.hpp>

namespace corvel {
namespace {

std::optional<QString> nonEmptyText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  // A missing field, a number or an empty text all give none, so {"khoa": 5} has no key.
  if (it == object.end() || !it->is_string()) return std::nullopt;
  QString text = QString::fromStdString(it->get<std::string>());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<BiometricKeyRecord> parseBiometricKeyRecord(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which is
  // not an object and so ends in the same return as an array or a number.
  const nlohmann::json json = nlohmann::json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  std::optional<QString> key = nonEmptyText(json, "khoa");
  std::optional<QString> email = nonEmptyText(json, "email");
  if (!key || !email) return std::nullopt;
  return BiometricKeyRecord{*key, *email};
}

QCoro::Task<std::optional<BiometricKeyRecord>> BiometricKeyStore::readBiometricKeyRecord() {
  const std::optional<QString> stored = co_await secureStore_.read(QString::fromLatin1(biometricKeyRecordKey));
  if (!stored) co_return std::nullopt;
  co_return parseBiometricKeyRecord(*stored);
}

QCoro::Task<> BiometricKeyStore::deleteBiometricKey() {
  try {
    co_await secureStore_.remove(QString::fromLatin1(biometricKeyRecordKey));
  } catch (const platform::SecureStoreError&) {
    debugLog("[auth] ",
             QStringLiteral("KHÔNG xoá được khoá sinh trắc riêng: ") + errorTypeName(std::current_exception()));
  }
}

const platform::Provider<std::shared_ptr<BiometricKeyStore>> biometricKeyStoreProvider =
    platform::requiredProvider<std::shared_ptr<BiometricKeyStore>>(QStringLiteral("biometricKeyStoreProvider"));

}  // namespace corvel
