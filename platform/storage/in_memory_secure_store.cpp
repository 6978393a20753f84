/*
 * Each store operation passes failIfInjected first and touches entries_ only afterwards. The
 * operations are coroutines, so an injected failure reaches the caller when it awaits the task,
 * not at the call itself.
 */
#include "platform/storage/in_memory_secure_store.h"

namespace corvel::platform {

void InMemorySecureStore::setFailing(SecureStoreOperation operation, const QString& key, bool fail) {
  // This choice of set must match the one in failIfInjected, or a failure set for one operation
  // would hit another.
  QSet<QString>& keys = operation == SecureStoreOperation::read    ? failingReads_
                        : operation == SecureStoreOperation::write ? failingWrites_
                                                                   : failingRemoves_;
  if (fail) {
    keys.insert(key);
  } else {
    keys.remove(key);
  }
}

// The per-key failures stay as they are and still apply once the store is available again.
void InMemorySecureStore::setUnavailable(bool unavailable) { unavailable_ = unavailable; }

void InMemorySecureStore::failIfInjected(SecureStoreOperation operation, const QString& key) const {
  const QSet<QString>& keys = operation == SecureStoreOperation::read    ? failingReads_
                              : operation == SecureStoreOperation::write ? failingWrites_
                                                                         : failingRemoves_;
  if (unavailable_ || keys.contains(key)) {
    throw SecureStoreUnavailable(operation, key, QStringLiteral("injected failure"));
  }
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
  // Checked before the lookup, so a failing read throws even for a missing key instead of
  // reporting no value.
  failIfInjected(SecureStoreOperation::read, key);
  const auto found = entries_.constFind(key);
  if (found == entries_.cend()) co_return std::nullopt;
  co_return *found;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
  // Throwing before the insert keeps the old value in place.
  failIfInjected(SecureStoreOperation::write, key);
  entries_.insert(key, value);
  co_return;
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
  failIfInjected(SecureStoreOperation::remove, key);
  entries_.remove(key);
  co_return;
}

}  // namespace corvel::platform
