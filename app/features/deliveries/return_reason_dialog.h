#pragma once
// The reason for giving an order back: the trimmed reason (one is required), or none for Cancel.

#include "app/features/deliveries/delivery.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QPointer>

namespace corvel {

class AppTextField;
class ModalRoute;

class ReturnReasonDialog final : public AppDialog {
 public:
  static constexpr int maxReasonLength = 300;

  ReturnReasonDialog(ModalRoute* route, const Delivery& delivery, QWidget* parent);

 private:
  QPointer<ModalRoute> route_;
  AppTextField* field_;
};

}  // namespace corvel
