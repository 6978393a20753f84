/*
 * Runs each secure store operation as one QtKeychain job and suspends the coroutine until the job
 * finishes. keychainOutcome then reads the job's error in the light of the operation, and a
 * failure is thrown as SecureStoreUnavailable with the job's own message. A write is measured
 * against the size limit before its job is made.
 */
#include "platform/storage/keychain_secure_store.h"

#include <QCoroSignal>

namespace corvel::platform {

// EntryNotFound is an ordinary answer to a read, success for a remove and a failure for a write.
// Every other error, such as refused access, becomes unavailable, so that it is never taken for a
// missing entry.
KeychainOutcome keychainOutcome(SecureStoreOperation operation, QKeychain::Error error) {
  if (error == QKeychain::NoError) return KeychainOutcome::done;
  if (error == QKeychain::EntryNotFound) {
    switch (operation) {
      case SecureStoreOperation::read: return KeychainOutcome::absent;
      case SecureStoreOperation::remove: return KeychainOutcome::done;  // the entry is gone either way
      case SecureStoreOperation::write: break;
    }
  }
  return KeychainOutcome::unavailable;
}

bool fitsSecureEntry(const QString& value, std::optional<qsizetype> maxBytes) {
  // Counts encoded bytes, not characters: with a limit of 2560, 1000 ASCII letters fit, but 1000
  // euro signs take 3000 bytes and do not.
  return !maxBytes || value.toUtf8().size() <= *maxBytes;
}

std::optional<qsizetype> KeychainSecureStore::platformMaxValueBytes() {
#ifdef Q_OS_WIN
  return windowsMaxValueBytes;
#else
  return std::nullopt;
#endif
}

// An empty maxValueBytes turns the size check off.
KeychainSecureStore::KeychainSecureStore(QString service, std::optional<qsizetype> maxValueBytes)
    : service_(std::move(service)), maxValueBytes_(maxValueBytes) {}

// Service "app" and key "token" give "app/token". Changing this form would leave entries already
// stored out of reach.
QString KeychainSecureStore::entryName(const QString& key) const { return service_ + QLatin1Char('/') + key; }

// Each job is owned by the coroutine frame (no auto-delete) and started before the await; QtKeychain
// runs it from the event loop, so its finished signal always comes after the await is set up.

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
  QKeychain::ReadPasswordJob job(service_);
  // With auto-delete on, the job would also delete itself after finishing, although the frame
  // destroys it.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(entryName(key));
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
  switch (keychainOutcome(SecureStoreOperation::read, job.error())) {
    case KeychainOutcome::done: co_return job.textData();
    case KeychainOutcome::absent: co_return std::nullopt;
    case KeychainOutcome::unavailable: break;
  }
  throw SecureStoreUnavailable(SecureStoreOperation::read, key, job.errorString());
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
  if (!fitsSecureEntry(value, maxValueBytes_)) {
    // Reading the limit is valid here, since a value can fail to fit only when there is one.
    throw SecureValueTooLarge(SecureStoreOperation::write, key,
                              QStringLiteral("the value is larger than %1 bytes").arg(*maxValueBytes_));
  }
  QKeychain::WritePasswordJob job(service_);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(entryName(key));
  job.setTextData(value);
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
  if (keychainOutcome(SecureStoreOperation::write, job.error()) != KeychainOutcome::done) {
    throw SecureStoreUnavailable(SecureStoreOperation::write, key, job.errorString());
  }
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
  QKeychain::DeletePasswordJob job(service_);
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(entryName(key));
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
  // A missing entry already counts as done, so only real failures throw.
  if (keychainOutcome(SecureStoreOperation::remove, job.error()) != KeychainOutcome::done) {
    throw SecureStoreUnavailable(SecureStoreOperation::remove, key, job.errorString());
  }
}

}  // namespace corvel::platform
