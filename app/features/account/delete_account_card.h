#pragma once
// "Delete your Corvel account": the whole account, across every store; opens the deletion page
// over the profile.

#include "app/features/account/account_entry_card.h"

#include <QCoroTask>
#include <QPointer>

namespace corvel {

namespace platform {
class Router;
}

class DeleteAccountCard final : public AccountEntryCard {
  Q_OBJECT
 public:
  static constexpr char location[] = "/me/account/identity-delete";

  DeleteAccountCard(int buttonHeight, QWidget* parent);

 private:
  [[nodiscard]] static QCoro::Task<> openDeletion(QPointer<platform::Router> router);
};

}  // namespace corvel
