#pragma once
// "Privacy policy": opens the maker's policy page in the browser; when it cannot, a toast gives
// the address to go to.

#include "app/features/account/account_entry_card.h"
#include "app/ui/open_external_link.h"

namespace corvel {

class PrivacyPolicyCard final : public AccountEntryCard {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 40;

  PrivacyPolicyCard(LinkOpener openLink, QString url, QWidget* parent);

 private:
  void open();

  LinkOpener openLink_;
  QString url_;
};

}  // namespace corvel
