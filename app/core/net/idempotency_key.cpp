/*
 * Sets up the shared state with its first key.
 */
#include "app/core/net/idempotency_key.h"

#include "app/core/net/new_uuid_v4.h"

namespace corvel {

IdempotencyKey::IdempotencyKey(Generator generator) : state_(std::make_shared<State>()) {
  state_->generator = generator ? std::move(generator) : Generator([] { return newUuidV4(); });
  // Needs the generator set above, since rotate calls it.
  state_->rotate();
}

}  // namespace corvel
