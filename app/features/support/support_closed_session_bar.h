#pragma once
// In place of the composer under a closed current session: why nothing more can be sent, and
// "Start a new support session".

#include "app/features/support/support_action_bar.h"
#include "app/features/support/support_texts.h"
#include "app/ui/primary_button.h"

namespace corvel {

class SupportClosedSessionBar final : public SupportActionBar {
  Q_OBJECT
 public:
  SupportClosedSessionBar(std::function<void()> onNewSession, QWidget* parent)
      : SupportActionBar(support_texts::closedSession, support_texts::newSession, new PrimaryButton,
                         QStringLiteral("support-new-session"), std::move(onNewSession), parent) {
    setObjectName(QStringLiteral("support-closed-session-bar"));
  }
};

}  // namespace corvel
