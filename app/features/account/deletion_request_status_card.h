#pragma once
// A request that waits for the owner or that the owner approved: the chip ("Approved", else
// "Awaiting approval"), what it means, when it was sent (and decided, once approved), and for a
// pending request the button that withdraws it.

#include "app/features/account/account_deletion_request.h"
#include "app/ui/states/surface_card.h"

#include <functional>

namespace corvel {

class DeletionRequestTimeLine;
class PlainLabel;
class SecondaryButton;
class StatusChip;

class DeletionRequestStatusCard final : public SurfaceCard {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 44;

  explicit DeletionRequestStatusCard(std::function<void()> withdraw, QWidget* parent);

  // The withdraw button shows only when `withdrawable`.
  void setRequest(const AccountDeletionRequest& request, bool withdrawable);
  void setBusy(bool busy);

  StatusChip* chip() const { return chip_; }
  QString explanation() const;
  DeletionRequestTimeLine* sentLine() const { return sent_; }
  DeletionRequestTimeLine* decidedLine() const { return decided_; }
  SecondaryButton* withdrawButton() const { return withdraw_; }
  bool offersWithdraw() const { return withdrawable_; }

 private:
  QWidget* content_;
  StatusChip* chip_ = nullptr;
  PlainLabel* explanation_;
  DeletionRequestTimeLine* sent_;
  DeletionRequestTimeLine* decided_;
  SecondaryButton* withdraw_;
  bool withdrawable_ = false;
  bool approved_ = false;
};

}  // namespace corvel
