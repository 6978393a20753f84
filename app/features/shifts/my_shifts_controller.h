#pragma once
// The write of the my-shifts page: declining an assigned shift. A failed request reaches the
// caller and nothing reloads.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class ShiftRepository;

class MyShiftsController {
 public:
  // The week reloads in `container` (nothing once it is gone).
  MyShiftsController(std::shared_ptr<ShiftRepository> repository, QPointer<platform::ProviderContainer> container);

  // Declines the assignment with the reason, then reloads the week that starts on `weekStart`,
  // keeping it on screen while it loads.
  [[nodiscard]] QCoro::Task<> declineAssignment(QString assignmentId, QString reason, QDateTime weekStart) const;

 private:
  std::shared_ptr<ShiftRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<MyShiftsController>> myShiftsControllerProvider;

}  // namespace corvel
