#pragma once
// What the menu's providers and writes throw when the signed-in staff member has no store: the
// app's one no-store error under the menu's name.

#include "app/auth/no_store_joined_exception.h"

namespace corvel {

using NoCurrentStoreError = NoStoreJoinedException;

}  // namespace corvel
