#pragma once
// Following whether a workplace change (a switch or a join) runs, as the session controller tells
// it, so that a view offers no second one meanwhile.

#include "platform/reactive/consumer.h"

#include <QMetaObject>
#include <QObject>
#include <functional>

namespace corvel {

// Calls `onChange` with the state at each change while `receiver` lives, and returns the state
// now. Without a session (a container that has none) it is false and nothing is followed; the
// connection is then empty.
bool followWorkplaceChange(platform::Consumer& consumer, QObject* receiver, std::function<void(bool)> onChange,
                           QMetaObject::Connection& connection);

}  // namespace corvel
