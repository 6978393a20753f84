/*
 * Gives the same order id to repeated requests with identical items, remembering only the latest
 * entry. Other items or an expired window replace it.
 */
#include "app/features/tables/client_order_id_keeper.h"

#include "app/core/net/new_uuid_v4.h"

#include <cstdlib>

namespace corvel {
namespace {

QString randomClientOrderId() { return newUuidV4(); }

}  // namespace

ClientOrderIdKeeper::ClientOrderIdKeeper(const platform::Clock& clock, IdSource idSource)
    : clock_(clock), idSource_(idSource ? std::move(idSource) : IdSource(randomClientOrderId)) {}

QString ClientOrderIdKeeper::idFor(const nlohmann::json& items) {
  const QString fingerprint = QString::fromStdString(items.dump());
  const QDateTime now = clock_.now();
  constexpr qint64 windowMs = std::chrono::duration_cast<std::chrono::milliseconds>(window).count();
  // The absolute difference also expires the entry when the clock has jumped back by the window or
  // more.
  if (entry_ && entry_->fingerprint == fingerprint && std::llabs(entry_->lastUsed.msecsTo(now)) < windowMs) {
    // Each reuse restarts the window.
    entry_->lastUsed = now;
    return entry_->id;
  }
  entry_ = ClientOrderIdEntry{fingerprint, idSource_(), now};
  return entry_->id;
}

void ClientOrderIdKeeper::forget(const QString& id) {
  // An id that has since been replaced leaves the current entry in place.
  if (entry_ && entry_->id == id) entry_.reset();
}

}  // namespace corvel
