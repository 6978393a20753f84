#pragma once
// "Request account deletion": asks this store to end the staff member's job; opens the request
// page in place of the current location.

#include "app/features/account/account_entry_card.h"

namespace corvel {

class DeletionRequestCard final : public AccountEntryCard {
  Q_OBJECT
 public:
  static constexpr char location[] = "/me/account/delete";

  DeletionRequestCard(int buttonHeight, QWidget* parent);
};

}  // namespace corvel
