#pragma once
// The system status that the app root drives, in its least form: the operations the root calls,
// doing nothing yet. Its operations are virtual so that tests can put a recording stand-in in.

#include "platform/reactive/provider.h"

namespace corvel {

struct SystemStatus {
  friend bool operator==(const SystemStatus&, const SystemStatus&) = default;
};

class SystemStatusNotifier : public platform::Notifier<SystemStatus> {
 public:
  SystemStatus build() override { return {}; }
  // Whether somebody is signed in, which the poll needs to know.
  virtual void setSignedIn(bool) {}
  // Starts the poll; does nothing when it runs already.
  virtual void start() {}
};

inline const platform::NotifierProvider<SystemStatusNotifier> systemStatusProvider{
    {.name = QStringLiteral("systemStatusProvider")}};

}  // namespace corvel
