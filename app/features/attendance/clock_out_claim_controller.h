#pragma once
// Sends the claim of the real leaving time of a shift the system closed. A failed request reaches
// the caller and nothing reloads.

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

class AttendanceRepository;

class ClockOutClaimController {
 public:
  // The attendance reloads in `container` (nothing once it is gone).
  ClockOutClaimController(std::shared_ptr<AttendanceRepository> repository,
                          QPointer<platform::ProviderContainer> container);

  // Sends the claim, then reloads the attendance status and history, keeping them on screen.
  [[nodiscard]] QCoro::Task<> submitClockOutClaim(QString attendanceId, QDateTime clockOutAt, QString reason) const;

 private:
  std::shared_ptr<AttendanceRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<ClockOutClaimController>> clockOutClaimControllerProvider;

}  // namespace corvel
