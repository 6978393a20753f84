/*
 * Checks the in-memory secure store, the mapping of keychain errors to outcomes and the size limit
 * of a keychain entry. Store operations are coroutines, so settle() and settleVoid() await them
 * and put the result or the exception into a shared record that plain test code can inspect.
 * readNow(), writeNow() and removeNow() start an operation and return its record; readValue() and
 * threw() interpret it. No event loop is run, so the operations tested must end during the call.
 */
#include "platform/storage/in_memory_secure_store.h"
#include "platform/storage/keychain_secure_store.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <exception>
#include <memory>

using namespace corvel::platform;

namespace {

// The end of one store operation: its value, or what it threw.
template <class T>
struct Settled {
  // Stays false while the operation is suspended; once true, exactly one of value and error is
  // set.
  bool done = false;
  // For reads T is itself optional: an empty outer value means the read has not ended or threw, an
  // empty inner one means the key is absent.
  std::optional<T> value;
  std::exception_ptr error;
};
// The same record for operations without a result. Success is done being true together with a null
// error.
struct SettledVoid {
  bool done = false;
  std::exception_ptr error;
};

// Takes the task and the record by value, so both live in the coroutine's frame even if the caller
// drops its own. Exceptions end up in the record and do not leave through the returned task.
template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::shared_ptr<Settled<T>> out) {
  try {
    out->value = co_await std::move(task);
  } catch (...) {
    out->error = std::current_exception();
  }
  // Set last, so whoever sees done finds the value or error already in place.
  out->done = true;
}

// Separate from settle() because std::optional<void> cannot exist and there is no value to assign.
QCoro::Task<void> settleVoid(QCoro::Task<void> task, std::shared_ptr<SettledVoid> out) {
  try {
    co_await std::move(task);
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Runs a read to its end (the in-memory store ends at once).
std::shared_ptr<Settled<std::optional<QString>>> readNow(SecureStore& store, const QString& key) {
  auto out = std::make_shared<Settled<std::optional<QString>>>();
  // A QCoro task starts running when it is created, so this line carries the read up to its first
  // real suspension. If it does not finish there, the returned record still has done false.
  auto task = settle(store.read(key), out);
  return out;
}

// The value read; "<failed>" when the read did not end or threw.
std::optional<QString> readValue(SecureStore& store, const QString& key) {
  const auto out = readNow(store, key);
  // An ordinary string, so a failed read compares unequal both to nullopt and to the values the
  // tests expect, and shows up in the failure output.
  if (!out->done || out->error) return QStringLiteral("<failed>");
  // Removes the outer optional, which is set because the read ended without an error. What remains
  // is nullopt for an absent key.
  return *out->value;
}

std::shared_ptr<SettledVoid> writeNow(SecureStore& store, const QString& key, const QString& value) {
  auto out = std::make_shared<SettledVoid>();
  auto task = settleVoid(store.write(key, value), out);
  return out;
}

std::shared_ptr<SettledVoid> removeNow(SecureStore& store, const QString& key) {
  auto out = std::make_shared<SettledVoid>();
  auto task = settleVoid(store.remove(key), out);
  return out;
}

// Whether an operation threw Error for that operation and key.
template <class Error>
bool threw(const std::exception_ptr& error, SecureStoreOperation operation, const QString& key) {
  if (!error) return false;
  try {
    // Rethrowing is the way to get at the type behind an exception_ptr. An exception of another
    // type lands in the empty handler and gives false.
    std::rethrow_exception(error);
  } catch (const Error& failure) {
    // The type alone is not enough: a failure that names another operation or key counts as not
    // thrown.
    return failure.operation() == operation && failure.key() == key;
  } catch (...) {
  }
  return false;
}

}  // namespace

// These enums are data columns too, and QtTest stores those as QVariant.
Q_DECLARE_METATYPE(corvel::platform::SecureStoreOperation)
Q_DECLARE_METATYPE(QKeychain::Error)
Q_DECLARE_METATYPE(corvel::platform::KeychainOutcome)

class SecureStoreTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void inMemoryStoreKeepsValuesByKey() {
    InMemorySecureStore store;
    QCOMPARE(readValue(store, "access_token"), std::nullopt);

    QVERIFY(!writeNow(store, "access_token", QStringLiteral("tôken.1"))->error);
    QVERIFY(!writeNow(store, "refresh_token", QString())->error);
    QCOMPARE(readValue(store, "access_token"), std::optional<QString>(QStringLiteral("tôken.1")));
    // An empty value is a value, not an absent one.
    QCOMPARE(readValue(store, "refresh_token"), std::optional<QString>(QString()));

    QVERIFY(!writeNow(store, "access_token", QStringLiteral("token.2"))->error);
    QCOMPARE(readValue(store, "access_token"), std::optional<QString>(QStringLiteral("token.2")));

    QVERIFY(!removeNow(store, "access_token")->error);
    QCOMPARE(readValue(store, "access_token"), std::nullopt);
    QVERIFY(!removeNow(store, "access_token")->error);  // deleting what is not there succeeds
    // The entry with the empty value is still listed, while the deleted one is gone.
    QCOMPARE(store.entries().keys(), QStringList{"refresh_token"});
  }

  void injectedFailuresThrowAndChangeNothing_data() {
    QTest::addColumn<SecureStoreOperation>("operation");
    QTest::newRow("read") << SecureStoreOperation::read;
    QTest::newRow("write") << SecureStoreOperation::write;
    QTest::newRow("delete") << SecureStoreOperation::remove;
  }
  void injectedFailuresThrowAndChangeNothing() {
    QFETCH(SecureStoreOperation, operation);
    InMemorySecureStore store;
    store.setEntries({{"access_token", "old"}, {"refresh_token", "kept"}});
    // A failure is set for one pair of operation and key, so the rest of the store goes on
    // working.
    store.setFailing(operation, "access_token");

    std::exception_ptr error;
    switch (operation) {
      case SecureStoreOperation::read: error = readNow(store, "access_token")->error; break;
      case SecureStoreOperation::write: error = writeNow(store, "access_token", "new")->error; break;
      case SecureStoreOperation::remove: error = removeNow(store, "access_token")->error; break;
    }
    QVERIFY(threw<SecureStoreUnavailable>(error, operation, "access_token"));
    // In the write row "new" must not have been stored, and in the delete row the entry must still
    // be there.
    QCOMPARE(store.entries().value("access_token"), QStringLiteral("old"));

    // Other keys and other operations still work.
    QCOMPARE(readValue(store, "refresh_token"), std::optional<QString>("kept"));
    QVERIFY(!writeNow(store, "refresh_token", "again")->error);
    QVERIFY(!removeNow(store, "refresh_token")->error);

    // Passing false lifts the injected failure again.
    store.setFailing(operation, "access_token", false);
    QVERIFY(!readNow(store, "access_token")->error);
  }

  void unavailableStoreFailsEveryOperation() {
    InMemorySecureStore store;
    store.setEntries({{"k", "v"}});
    store.setUnavailable(true);
    QVERIFY(threw<SecureStoreUnavailable>(readNow(store, "k")->error, SecureStoreOperation::read, "k"));
    // Even a key that was not stored throws, so a caller can tell "absent" from "could not look".
    QVERIFY(threw<SecureStoreUnavailable>(readNow(store, "none")->error, SecureStoreOperation::read, "none"));
    QVERIFY(threw<SecureStoreUnavailable>(writeNow(store, "k", "w")->error, SecureStoreOperation::write, "k"));
    QVERIFY(threw<SecureStoreUnavailable>(removeNow(store, "k")->error, SecureStoreOperation::remove, "k"));
    QCOMPARE(store.entries().value("k"), QStringLiteral("v"));
  }

  void keychainErrorsMapToAbsentOrUnavailable_data() {
    QTest::addColumn<SecureStoreOperation>("operation");
    QTest::addColumn<QKeychain::Error>("error");
    QTest::addColumn<KeychainOutcome>("outcome");
    const QList<std::pair<const char*, SecureStoreOperation>> operations{{"read", SecureStoreOperation::read},
                                                                         {"write", SecureStoreOperation::write},
                                                                         {"delete", SecureStoreOperation::remove}};
    const QList<std::pair<const char*, QKeychain::Error>> failures{{"could not delete", QKeychain::CouldNotDeleteEntry},
                                                                   {"denied by user", QKeychain::AccessDeniedByUser},
                                                                   {"denied", QKeychain::AccessDenied},
                                                                   {"no back-end", QKeychain::NoBackendAvailable},
                                                                   {"not implemented", QKeychain::NotImplemented},
                                                                   {"other", QKeychain::OtherError}};
    // Success and the six failures map alike for the three operations, which gives 21 rows.
    // EntryNotFound depends on the operation and gets the three rows after the loop.
    for (const auto& [name, operation] : operations) {
      QTest::addRow("%s: no error", name) << operation << QKeychain::NoError << KeychainOutcome::done;
      for (const auto& [failureName, failure] : failures) {
        QTest::addRow("%s: %s", name, failureName) << operation << failure << KeychainOutcome::unavailable;
      }
    }
    QTest::newRow("read: not found is absent")
        << SecureStoreOperation::read << QKeychain::EntryNotFound << KeychainOutcome::absent;
    // The goal of a delete is already reached when the entry is missing, which is also how the
    // in-memory store treats it.
    QTest::newRow("delete: not found is done")
        << SecureStoreOperation::remove << QKeychain::EntryNotFound << KeychainOutcome::done;
    QTest::newRow("write: not found is a failure")
        << SecureStoreOperation::write << QKeychain::EntryNotFound << KeychainOutcome::unavailable;
  }
  void keychainErrorsMapToAbsentOrUnavailable() {
    QFETCH(SecureStoreOperation, operation);
    QFETCH(QKeychain::Error, error);
    QFETCH(KeychainOutcome, outcome);
    // The mapping needs just the two codes, so this test does not touch the system keychain.
    QCOMPARE(keychainOutcome(operation, error), outcome);
  }

  void entryLimitCountsUtf8Bytes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fits");
    // The limit lies at 2560 bytes of UTF-8. Three-byte letters: 853 make 2559 and fit, 854 make
    // 2562 and do not. Four-byte emoji: 640 make exactly 2560, 641 make 2564. Counting characters
    // instead would let 854 letters through.
    QTest::newRow("2560 ASCII") << QString(2560, QLatin1Char('a')) << true;
    QTest::newRow("2561 ASCII") << QString(2561, QLatin1Char('a')) << false;
    QTest::newRow("853 three-byte letters") << QString(853, QChar(0x1EC5)) << true;
    QTest::newRow("854 three-byte letters") << QString(854, QChar(0x1EC5)) << false;
    QTest::newRow("640 emoji") << QStringLiteral("\U0001F35C").repeated(640) << true;
    QTest::newRow("641 emoji") << QStringLiteral("\U0001F35C").repeated(641) << false;
  }
  void entryLimitCountsUtf8Bytes() {
    QFETCH(QString, value);
    QFETCH(bool, fits);
    QCOMPARE(fitsSecureEntry(value, KeychainSecureStore::windowsMaxValueBytes), fits);
    // Without a limit every row fits, also those just refused.
    QVERIFY(fitsSecureEntry(value, std::nullopt));
  }

  void keychainRefusesAValueItCannotKeepWhole() {
    // The limit is passed in explicitly, so the refusal does not depend on the platform that runs
    // the test.
    KeychainSecureStore store(QStringLiteral("corvel-tests"), KeychainSecureStore::windowsMaxValueBytes);
    // Seven bytes times 400 is 2800, above the 2560 that fit.
    const QString secret = QStringLiteral("s3cret-").repeated(400);
    const auto written = writeNow(store, "access_token", secret);
    QVERIFY(written->done);  // refused before the system store is asked
    QVERIFY(threw<SecureValueTooLarge>(written->error, SecureStoreOperation::write, "access_token"));
    // The check above has proved that error is set; rethrowing a null exception_ptr is undefined.
    // Catching the base class is enough to read the message.
    try {
      std::rethrow_exception(written->error);
    } catch (const SecureStoreError& error) {
      const QString message = QString::fromUtf8(error.what());
      QVERIFY(message.contains("access_token"));
      QVERIFY(!message.contains("s3cret"));  // never the value
    }
  }
};
CORVEL_TEST(SecureStoreTest);

#include "tst_secure_store.moc"
