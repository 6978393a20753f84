#pragma once
// One order of the store as the service sends it, in its least form: the status the shell's
// attention needs.

#include <QString>

namespace corvel {

struct Order {
  QString status;  // "PENDING", …
  friend bool operator==(const Order&, const Order&) = default;
};

}  // namespace corvel
