#pragma once
// One request in the list: its category icon, the title, the category and when it was sent, and
// the status chip. Pressing it opens the request.

#include "app/features/requests/ticket.h"
#include "app/ui/pressable_ink_tile.h"

#include <functional>

namespace corvel {

class ElidedLabel;
class PlainLabel;
class StatusChip;

class TicketTile final : public PressableInkTile {
  Q_OBJECT
 public:
  TicketTile(std::function<void(const Ticket&)> open, QWidget* parent);

  void showTicket(const Ticket& ticket);
  const Ticket& ticket() const { return ticket_; }
  QString subtitleText() const;
  QString statusText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void onStatesChanged(InteractionStates states) override;

 private:
  Ticket ticket_;
  bool shown_ = false;
  QWidget* icon_;
  ElidedLabel* title_;
  PlainLabel* subtitle_;
  QWidget* chipBox_;
  StatusChip* chip_ = nullptr;
};

}  // namespace corvel
