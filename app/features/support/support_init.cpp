/*
 * Connects the support feature to the session resets and to the sign-in contact card.
 */
#include "app/features/support/support_init.h"

#include "app/auth/login/support_contact_card.h"
#include "app/auth/session_resets.h"
#include "app/features/support/support_contact_panel.h"
#include "app/features/support/support_providers.h"

namespace corvel {
namespace {

QWidget* makeSupportContactPanel(QWidget* parent) { return new SupportContactPanel(parent); }

}  // namespace

void initSupport() {
  bindSessionReset(supportInboxProvider);
  // Hands over the function, not a widget: no panel is built at this point.
  setSupportContactCardContent(makeSupportContactPanel);
}

}  // namespace corvel
