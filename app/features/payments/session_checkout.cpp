/*
 * Lets another room supply the session checkout at run time: a bound factory is stored here and
 * called when the provider is built.
 */
#include "app/features/payments/session_checkout.h"

#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

SessionCheckoutSource& boundSource() {
  // A function-local static is constructed on first use, so binding does not depend on the
  // initialisation order of globals.
  static SessionCheckoutSource source;
  return source;
}

std::shared_ptr<SessionCheckout> buildSessionCheckout(platform::Ref ref) {
  const SessionCheckoutSource& source = boundSource();
  return source ? source(ref) : nullptr;
}

}  // namespace

void bindSessionCheckout(SessionCheckoutSource source) { boundSource() = std::move(source); }

const platform::Provider<std::shared_ptr<SessionCheckout>> sessionCheckoutProvider{
    buildSessionCheckout, {.name = QStringLiteral("sessionCheckoutProvider")}};

}  // namespace corvel
