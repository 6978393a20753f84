#pragma once
// The client order id of a table's order: a resend of the same items after a lost reply carries
// the same id, so the service answers with the earlier order instead of making a second one. One
// keeper per visit of the order screen; it remembers at most one entry.

#include "platform/async/clock.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace corvel {

struct ClientOrderIdEntry {
  QString fingerprint;  // the JSON text of the items list
  QString id;           // the client order id sent for it
  QDateTime lastUsed;   // local time of the device
};

class ClientOrderIdKeeper {
 public:
  static constexpr std::chrono::minutes window{10};
  using IdSource = std::function<QString()>;

  // `clock` reads the device's time and must outlive the keeper; `idSource` makes a new id (a
  // random UUID version 4 unless given).
  explicit ClientOrderIdKeeper(const platform::Clock& clock, IdSource idSource = {});

  // The id to send with these items: the remembered one when the items are the same and it was
  // last used strictly less than ten minutes ago (the use moves the window on), else a new one,
  // which replaces the entry.
  QString idFor(const nlohmann::json& items);
  // Forgets the entry when it holds that id.
  void forget(const QString& id);

  const std::optional<ClientOrderIdEntry>& entry() const { return entry_; }

 private:
  const platform::Clock& clock_;
  IdSource idSource_;
  std::optional<ClientOrderIdEntry> entry_;
};

}  // namespace corvel
