#pragma once
// The card over the form when the owner rejected the last request: the "Rejected" chip, the
// line, the owner's reason when there is one, and what the staff member can do now.

#include "app/ui/states/surface_card.h"

#include <QString>

namespace corvel {

class PlainLabel;
struct AccountDeletionRequest;

class DeletionRejectedNotice final : public SurfaceCard {
  Q_OBJECT
 public:
  explicit DeletionRejectedNotice(QWidget* parent);

  void setRequest(const AccountDeletionRequest& request);
  // Whether the reason label and the note show.
  bool showsReason() const { return hasNote_; }

 private:
  PlainLabel* reasonLabel_;
  PlainLabel* note_;
  bool hasNote_ = false;
};

}  // namespace corvel
