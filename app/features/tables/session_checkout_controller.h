#pragma once
// What the session checkout page sends: the session's time charge, the cash collection of its
// unpaid orders and of the charge, and the checkout. A failed request reaches the caller.

#include "app/features/tables/session_orders.h"
#include "app/features/tables/time_charge.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class CashierService;
class TableSessionRepository;

// The orders already collected by one cash dialog, so that a retry from it never collects one twice.
struct CashCollection {
  QSet<QString> collectedOrders;
  bool chargeCollected = false;
};

class SessionCheckoutController {
 public:
  // The store id is none without a store; the lists reload in `container` (nothing once it is gone).
  SessionCheckoutController(std::shared_ptr<CashierService> cashier, std::shared_ptr<TableSessionRepository> sessions,
                            std::optional<QString> storeId, QPointer<platform::ProviderContainer> container);

  // The session's time charge; none without a store.
  [[nodiscard]] QCoro::Task<std::optional<TimeCharge>> fetchTimeCharge(QString sessionId) const;
  // Collects each order in cash, one after the other, skipping the orders the collection holds
  // and adding those it collects; the first failure ends it.
  [[nodiscard]] QCoro::Task<> collectOrdersInCash(QList<SessionOrder> orders,
                                                  std::shared_ptr<CashCollection> collection) const;
  // Marks the session's time charge paid: the updated charge, none without a store.
  [[nodiscard]] QCoro::Task<std::optional<TimeCharge>> markTimeChargePaid(QString sessionId) const;
  // Reloads the session's orders, keeping them on screen.
  void refreshSessionOrders(const QString& sessionId) const;
  // Checks the session out, then reloads the tables and the session's orders.
  [[nodiscard]] QCoro::Task<> checkoutSession(QString sessionId) const;

 private:
  std::shared_ptr<CashierService> cashier_;
  std::shared_ptr<TableSessionRepository> sessions_;
  std::optional<QString> storeId_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<SessionCheckoutController>> sessionCheckoutControllerProvider;

}  // namespace corvel
