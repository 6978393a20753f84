#pragma once
// What the cashier needs of a table session: checking it out. The tables room implements it and
// binds it from its init; until then the cashier has none and a checkout fails with a StateError.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace corvel {

class SessionCheckout {
 public:
  virtual ~SessionCheckout() = default;
  // Settles and closes the table session on the service.
  [[nodiscard]] virtual QCoro::Task<> checkoutSession(QString sessionId) const = 0;
};

using SessionCheckoutSource = std::function<std::shared_ptr<SessionCheckout>(platform::Ref ref)>;

// Called once at start-up, before any container reads sessionCheckoutProvider.
void bindSessionCheckout(SessionCheckoutSource source);

// The bound checkout; null while none is bound.
extern const platform::Provider<std::shared_ptr<SessionCheckout>> sessionCheckoutProvider;

}  // namespace corvel
