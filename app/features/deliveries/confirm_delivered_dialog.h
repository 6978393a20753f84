#pragma once
// "Delivered" for an order the customer paid before: true, anything else none.

#include "app/ui/dialogs/app_dialog.h"

namespace corvel {

class ModalRoute;

class ConfirmDeliveredDialog final : public AppDialog {
 public:
  ConfirmDeliveredDialog(ModalRoute* route, QWidget* parent);
};

}  // namespace corvel
