/*
 * Answers false from a coroutine that finishes without ever waiting.
 */
#include "app/core/error_hooks/firebase_ready.h"

namespace corvel {

QCoro::Task<bool> firebaseReady() { co_return false; }

}  // namespace corvel
