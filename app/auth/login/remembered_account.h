#pragma once
// The account remembered on this device (one at most): the login screen greets it and fills its
// e-mail in. Kept in the preferences under "tai_khoan_da_nho" as {"email": …, "ten": …}. The store
// never reports a failure of the preferences: a read that fails gives none, a failed write or
// removal is logged and skipped.

#include "platform/reactive/provider.h"

#include <QString>
#include <memory>
#include <optional>

namespace corvel {
namespace platform {
class Preferences;
}

inline constexpr char rememberedAccountKey[] = "tai_khoan_da_nho";

struct RememberedAccount {
  QString email;  // trimmed, never empty
  QString name;   // trimmed, may be empty

  // The greeting's name: the name, or the e-mail when there is none.
  QString displayName() const { return name.isEmpty() ? email : name; }

  friend bool operator==(const RememberedAccount&, const RememberedAccount&) = default;
};

// The account of a stored text: none for anything but a JSON object whose "email" is a text that is
// not empty after trimming; "ten" is the name when it is a text.
std::optional<RememberedAccount> parseRememberedAccount(const QString& text);

class RememberedAccountStore {
 public:
  // The preferences must outlive the store.
  explicit RememberedAccountStore(platform::Preferences& preferences) : preferences_(preferences) {}

  std::optional<RememberedAccount> readRememberedAccount() const;
  void saveRememberedAccount(const RememberedAccount& account);
  void clearRememberedAccount();

 private:
  platform::Preferences& preferences_;
};

// The store of the container; the program and the tests put theirs in (it needs the platform's
// preferences).
extern const platform::Provider<std::shared_ptr<RememberedAccountStore>> rememberedAccountStoreProvider;

[[nodiscard]] QCoro::Task<std::optional<RememberedAccount>> loadRememberedAccount(platform::Ref ref);
// One of the session resets.
extern const platform::FutureProvider<std::optional<RememberedAccount>> rememberedAccountProvider;

// Binds rememberedAccountProvider to its entry of the session resets.
void initRememberedAccount();

}  // namespace corvel
