#pragma once
// Stand-ins for the screens of the account and its workplaces: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(DeleteAccountScreen, "delete-account-screen", "Xoá tài khoản", "Delete account")
CORVEL_PLACEHOLDER_SCREEN(ProfileMoreScreen, "profile-more-screen", "Thêm", "More")
CORVEL_PLACEHOLDER_SCREEN(DeletionRequestScreen, "deletion-request-screen", "Xin nghỉ ở quán", "Leave this workplace")

class TermsConsentScreen final : public LinkPlaceholderScreen {
  Q_OBJECT
 public:
  TermsConsentScreen(LinkOpener openLink, QWidget* parent)
      : LinkPlaceholderScreen(QStringLiteral("terms-consent-screen"), {"Điều khoản", "Terms"}, std::move(openLink),
                              parent) {}
};

}  // namespace corvel
