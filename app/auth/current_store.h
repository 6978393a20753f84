#pragma once
// The store whose data the store's providers load: the one of the signed-in staff member.

#include "app/auth/session_state.h"

#include <QString>
#include <optional>

namespace corvel {

// The store id of the signed-in staff member; none while nobody is signed in. Throws
// NoStoreJoinedException when the staff member has no store.
std::optional<QString> storeIdOf(const CurrentStaff& current);

// The path "/stores/" + the store id as one percent-encoded segment + tail (which starts with "/").
QString storePath(const QString& storeId, const QString& tail);

}  // namespace corvel
