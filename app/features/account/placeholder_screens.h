#pragma once
// The screens of the account and its workplaces that exist before their screens do: stand-ins under the final class names, which
// the route table builds; the real screens replace them here.

#include "app/ui/placeholder_screen.h"
#include "app/ui/open_external_link.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(NoStoreScreen, "no-store-screen", "Chưa thuộc quán nào", "No workplace yet")
CORVEL_PLACEHOLDER_SCREEN(DeleteAccountScreen, "delete-account-screen", "Xoá tài khoản", "Delete account")
CORVEL_PLACEHOLDER_SCREEN(ProfileMoreScreen, "profile-more-screen", "Thêm", "More")
CORVEL_PLACEHOLDER_SCREEN(DeletionRequestScreen, "deletion-request-screen", "Xin nghỉ ở quán", "Leave this workplace")
CORVEL_PLACEHOLDER_SCREEN(MyProfileScreen, "my-profile-screen", "Hồ sơ của tôi", "My profile")
CORVEL_PLACEHOLDER_SCREEN(MyWorkplacesScreen, "my-workplaces-screen", "Chỗ làm của tôi", "My workplaces")

// Takes the link opener its links (terms, privacy) open with.
class TermsConsentScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  TermsConsentScreen(LinkOpener openLink, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("terms-consent-screen"), {"Điều khoản", "Terms"}, parent), openLink_(std::move(openLink)) {}
  const LinkOpener& linkOpener() const { return openLink_; }

 private:
  LinkOpener openLink_;
};

}  // namespace corvel
