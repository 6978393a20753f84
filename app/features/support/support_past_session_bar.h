#pragma once
// In place of the composer while a closed session is viewed: what is shown, and "Back to current
// session".

#include "app/features/support/support_action_bar.h"
#include "app/features/support/support_texts.h"
#include "app/ui/secondary_button.h"

namespace corvel {

class SupportPastSessionBar final : public SupportActionBar {
  Q_OBJECT
 public:
  SupportPastSessionBar(std::function<void()> onBackToCurrent, QWidget* parent)
      : SupportActionBar(support_texts::viewingPast, support_texts::backToCurrent, new SecondaryButton,
                         QStringLiteral("support-back-to-current"), std::move(onBackToCurrent), parent) {
    setObjectName(QStringLiteral("support-past-session-bar"));
  }
};

}  // namespace corvel
