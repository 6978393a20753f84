#pragma once
// What the shell shows of work that the feature rooms own. Each feature room binds its part from
// its init function (initOrders, initTables, initAccount); a part left unbound reads as nothing:
// no pending work, no position, the shell without the new-order alert.

#include "platform/reactive/consumer.h"
#include "platform/reactive/provider.h"

#include <QString>
#include <functional>

class QWidget;

namespace corvel {

class PassThroughView;

struct ShellSources {
  // Whether an order of the live orders waits ("PENDING"); loading, reloading or failed reads as no.
  std::function<bool(platform::Ref& ref)> ordersWaiting;
  // Whether a table of the store has something unpaid; loading, reloading or failed reads as no.
  std::function<bool(platform::Ref& ref)> tableUnpaid;
  // The position of the signed-in staff member at the workplace, as the shell's consumer watches
  // it; empty while it is not known.
  std::function<QString(platform::Consumer& consumer)> positionName;
  // Makes the new-order alert in `parent`; the shell goes inside it (setChild).
  std::function<PassThroughView*(QWidget* parent)> newOrderAlert;
};

ShellSources& shellSources();

}  // namespace corvel
