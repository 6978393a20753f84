#pragma once
// The leave screen's writes and the form's list of types. A failed request reaches the caller.

#include "app/features/leave/leave_request.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class LeaveRepository;

class LeaveController {
 public:
  // The lists reload in `container` (nothing once it is gone).
  LeaveController(std::shared_ptr<LeaveRepository> repository, QPointer<platform::ProviderContainer> container);

  [[nodiscard]] QCoro::Task<QList<LeaveType>> fetchLeaveTypes() const;
  // Files the request; reloads nothing (the form reloads the lists once it closes).
  [[nodiscard]] QCoro::Task<> createLeaveRequest(QString clientRequestId, QString typeId, QString fromDate,
                                                 QString toDate, QString reason) const;
  // Withdraws a pending request, then reloads the lists.
  [[nodiscard]] QCoro::Task<> cancelLeaveRequest(QString id) const;
  // Reloads the requests and the balances, keeping those shown until the new ones land.
  void refreshLeave() const;

 private:
  std::shared_ptr<LeaveRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<LeaveController>> leaveControllerProvider;

}  // namespace corvel
