/*
 * Derives the store id from the session state and builds request paths under that store.
 */
#include "app/auth/current_store.h"

#include "app/auth/no_store_joined_exception.h"
#include "app/core/net/path_segment.h"

namespace corvel {

std::optional<QString> storeIdOf(const CurrentStaff& current) {
  if (!current.signedIn()) return std::nullopt;
  // Throwing here lets callers tell a missing store from nobody being signed in.
  if (!current.hasStore()) throw NoStoreJoinedException();
  return current.staff->storeId;
}

QString storePath(const QString& storeId, const QString& tail) {
  // Only the id is encoded; tail is appended as it stands.
  return QStringLiteral("/stores/") + pathSegment(storeId) + tail;
}

}  // namespace corvel
