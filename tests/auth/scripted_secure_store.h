#pragma once
// A secure store for the token store's tests: it records every operation, can answer on a later turn
// of the event loop (as the platform's store does), and runs a hook before each operation that may
// throw whatever a case needs.

#include "platform/storage/secure_store.h"

#include <QCoroTimer>
#include <QHash>
#include <QStringList>
#include <chrono>
#include <functional>

namespace corvel::test {

class ScriptedSecureStore final : public platform::SecureStore {
 public:
  using Operation = platform::SecureStoreOperation;

  QHash<QString, QString> entries;
  QStringList log;           // "read k", "write k", "remove k", in the order they ran
  bool answerLater = false;  // each operation ends on a later turn of the event loop
  QStringList slowWrites;    // with answerLater: a write of these keys lands some turns after the others
  std::function<void(Operation, const QString&)> beforeOperation;  // may throw
  std::function<QString(const QString&)> keeps;                    // what a write keeps of a value

  // Makes every operation of that kind on key throw the store's own "unavailable".
  void refuse(Operation operation, const QString& key) {
    beforeOperation = [operation, key](Operation op, const QString& k) {
      if (op == operation && k == key) {
        throw platform::SecureStoreUnavailable(op, k, QStringLiteral("refused"));
      }
    };
  }

  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override {
    co_await maybeWait();
    run(Operation::read, key);
    const auto found = entries.constFind(key);
    if (found == entries.cend()) co_return std::nullopt;
    co_return *found;
  }
  [[nodiscard]] QCoro::Task<void> write(QString key, QString value) override {
    co_await maybeWait();
    if (answerLater && slowWrites.contains(key)) {
      for (int turn = 0; turn < 10; ++turn) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    run(Operation::write, key);
    entries.insert(key, keeps ? keeps(value) : value);
  }
  [[nodiscard]] QCoro::Task<void> remove(QString key) override {
    co_await maybeWait();
    run(Operation::remove, key);
    entries.remove(key);
  }

 private:
  [[nodiscard]] QCoro::Task<void> maybeWait() {
    if (answerLater) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  }
  void run(Operation operation, const QString& key) {
    static const char* const names[] = {"read ", "write ", "remove "};
    log << QString::fromLatin1(names[static_cast<int>(operation)]) + key;
    if (beforeOperation) beforeOperation(operation, key);
  }
};

}  // namespace corvel::test
