/*
 * Keeps one account as a JSON text in the preferences and turns it back into a RememberedAccount.
 * Parsing stands apart from the store, so every text that is broken or lacks a usable e-mail ends
 * as "no account" in one place. The store's three methods catch whatever the preferences throw and
 * log it, so callers go on as if nothing were remembered. The future provider reaches the text
 * through the store provider, which has to be given a store first.
 */
#include "app/auth/login/remembered_account.h"

#include "app/auth/session_resets.h"
#include "app/core/error_hooks/error_type_name.h"
#include "app/core/json/json_reader.h"
#include "app/core/log/debug_log.h"
#include "platform/reactive/required_provider.h"
#include "platform/storage/preferences.h"

#include <nlohmann/json.hpp>

namespace corvel {
namespace {

// The log names only the failure's type: its text may hold the stored e-mail.
QString describeCurrent() { return errorTypeName(std::current_exception()); }

}  // namespace

std::optional<RememberedAccount> parseRememberedAccount(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object, rather than a parse_error that the catch below does not take.
  const nlohmann::json json = nlohmann::json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
  try {
    const JsonReader in(json, QStringLiteral("RememberedAccount"));
    RememberedAccount account;
    account.email = in.requiredText("email").trimmed();
    // Keeps the struct's rule that the e-mail is never empty: {"email": "  "} trims to nothing and
    // gives no account, while {"email": " a@b "} gives "a@b".
    if (account.email.isEmpty()) return std::nullopt;
    // A name of another kind is dropped, not a reason to forget the account.
    const nlohmann::json* name = in.find("ten");
    if (name && name->is_string()) account.name = QString::fromStdString(name->get<std::string>()).trimmed();
    return account;
  } catch (const JsonFormatError&) {
    return std::nullopt;
  }
}

std::optional<RememberedAccount> RememberedAccountStore::readRememberedAccount() const {
  try {
    const std::optional<QString> stored = preferences_.get(QString::fromLatin1(rememberedAccountKey));
    return stored ? parseRememberedAccount(*stored) : std::nullopt;
  } catch (...) {
    debugLog("[ghi-nho] ", QStringLiteral("đọc hỏng ⇒ như chưa nhớ: ") + describeCurrent());
    return std::nullopt;
  }
}

void RememberedAccountStore::saveRememberedAccount(const RememberedAccount& account) {
  try {
    // Built inside the try because dump() throws on text that is not valid UTF-8. The two keys
    // must stay the ones parseRememberedAccount looks up, or a saved account would not be read
    // back.
    const nlohmann::json json = {{"email", account.email.toStdString()}, {"ten", account.name.toStdString()}};
    preferences_.set(QString::fromLatin1(rememberedAccountKey), QString::fromStdString(json.dump()));
  } catch (...) {
    debugLog("[ghi-nho] ", QStringLiteral("ghi hỏng: ") + describeCurrent());
  }
}

void RememberedAccountStore::clearRememberedAccount() {
  try {
    preferences_.remove(QString::fromLatin1(rememberedAccountKey));
  } catch (...) {
    debugLog("[ghi-nho] ", QStringLiteral("xoá hỏng: ") + describeCurrent());
  }
}

QCoro::Task<std::optional<RememberedAccount>> loadRememberedAccount(platform::Ref ref) {
  const std::shared_ptr<RememberedAccountStore> store = ref.watch(rememberedAccountStoreProvider);
  co_return store->readRememberedAccount();
}

void initRememberedAccount() { bindSessionReset(rememberedAccountProvider); }

const platform::Provider<std::shared_ptr<RememberedAccountStore>> rememberedAccountStoreProvider =
    platform::requiredProvider<std::shared_ptr<RememberedAccountStore>>(
        QStringLiteral("rememberedAccountStoreProvider"));

const platform::FutureProvider<std::optional<RememberedAccount>> rememberedAccountProvider{
    loadRememberedAccount, {.name = QStringLiteral("rememberedAccountProvider")}};

}  // namespace corvel
