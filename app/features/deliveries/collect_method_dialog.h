#pragma once
// How the customer paid an unpaid order on delivery: "CASH", "TRANSFER", or none for Cancel.

#include "app/features/deliveries/delivery.h"
#include "app/ui/dialogs/app_dialog.h"

namespace corvel {

class ModalRoute;

class CollectMethodDialog final : public AppDialog {
 public:
  CollectMethodDialog(ModalRoute* route, const Delivery& delivery, QWidget* parent);
};

}  // namespace corvel
