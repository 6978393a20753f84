#pragma once
// The staff member's requests to the manager at "/me/tickets": the list with its overview, each
// request opened in a dialog with the manager's decision (a pending one can be withdrawn), and
// the dialog that sends a new one.

#include "app/features/requests/ticket.h"
#include "app/ui/states/keyed_slot.h"
#include "platform/reactive/consumer.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace corvel {

class TicketList;
class TicketsHeader;

class TicketsScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;

  explicit TicketsScreen(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();

  TicketsHeader* header_;
  TicketList* list_;
  std::optional<KeyedSlot> state_;
  platform::Consumer consumer_{this, [this] { updateView(); }};
};

}  // namespace corvel
