#pragma once
// A secure store held in memory, for tests. Failures can be
// injected per operation and key; an injected failure throws SecureStoreUnavailable and changes nothing.

#include "platform/storage/secure_store.h"

#include <QHash>
#include <QSet>

namespace corvel::platform {

class InMemorySecureStore final : public SecureStore {
 public:
  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
  [[nodiscard]] QCoro::Task<void> write(QString key, QString value) override;
  [[nodiscard]] QCoro::Task<void> remove(QString key) override;

  // Makes operation on key fail (or succeed again when fail is false).
  void setFailing(SecureStoreOperation operation, const QString& key, bool fail = true);
  // Makes every operation on every key fail, as a store without a back-end does.
  void setUnavailable(bool unavailable);

  // What is stored, without going through the asynchronous interface.
  const QHash<QString, QString>& entries() const { return entries_; }
  void setEntries(QHash<QString, QString> entries) { entries_ = std::move(entries); }

 private:
  void failIfInjected(SecureStoreOperation operation, const QString& key) const;

  QHash<QString, QString> entries_;
  QSet<QString> failingReads_;
  QSet<QString> failingWrites_;
  QSet<QString> failingRemoves_;
  bool unavailable_ = false;
};

}  // namespace corvel::platform
