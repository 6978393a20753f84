#pragma once
// Whether a push and crash-report back-end is available. The desktop build has none: the answer is
// false at once and nothing is set up, so every reader gets the same completed answer.

#include <QCoroTask>

namespace corvel {

[[nodiscard]] QCoro::Task<bool> firebaseReady();

}  // namespace corvel
