/*
 * Builds the text of a secure store error and keeps the operation and key beside it, so callers
 * need not parse the message.
 */
#include "platform/storage/secure_store.h"

namespace corvel::platform {
namespace {

QString operationName(SecureStoreOperation operation) {
  switch (operation) {
    case SecureStoreOperation::read: return QStringLiteral("read");
    case SecureStoreOperation::write: return QStringLiteral("write");
    case SecureStoreOperation::remove: return QStringLiteral("delete");
  }
  return {};
}

std::string describe(SecureStoreOperation operation, const QString& key, const QString& reason) {
  // The three-argument arg fills all places in one pass, so a key that contains "%3" is left as it
  // is. Reading "token" with reason "denied" gives: secure store: read of "token" failed: denied.
  return QStringLiteral("secure store: %1 of \"%2\" failed: %3")
      .arg(operationName(operation), key, reason)
      .toStdString();
}

}  // namespace

SecureStoreError::SecureStoreError(SecureStoreOperation operation, const QString& key, const QString& reason)
    : std::runtime_error(describe(operation, key, reason)), operation_(operation), key_(key) {}

}  // namespace corvel::platform
