#pragma once
// The presence heartbeat, in the least form the app root drives: it starts, and does nothing yet.
// Virtual so that tests can put a recording stand-in in.

#include "platform/reactive/provider.h"

#include <QDateTime>
#include <optional>

namespace corvel {

// State: the time of the last accepted presence beat.
class PresenceHeartbeat : public platform::Notifier<std::optional<QDateTime>> {
 public:
  std::optional<QDateTime> build() override { return std::nullopt; }
  // Starts the beat; does nothing when it runs already.
  virtual void start() {}
};

inline const platform::NotifierProvider<PresenceHeartbeat> presenceHeartbeatProvider{
    {.name = QStringLiteral("presenceHeartbeatProvider")}};

}  // namespace corvel
