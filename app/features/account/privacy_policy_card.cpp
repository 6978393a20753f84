#include "app/features/account/privacy_policy_card.h"

#include "app/features/account/account_texts.h"
#include "app/ui/secondary_button.h"
#include "app/ui/overlay/toast.h"

namespace corvel {

PrivacyPolicyCard::PrivacyPolicyCard(LinkOpener openLink, QString url, QWidget* parent)
    : AccountEntryCard(QStringLiteral("privacy-policy-card"), QStringLiteral("profile-privacy-policy"),
                       l10nOf(parent).text(account_texts::privacyPolicy),
                       l10nOf(parent).text(account_texts::privacyCaption), false, buttonHeight, {}, parent),
      openLink_(std::move(openLink)),
      url_(std::move(url)) {
  button()->setOnPressed([this] { open(); });
}

void PrivacyPolicyCard::open() {
  const bool opened = openLink_ && openLink_(url_);
  if (!opened) showToast(this, l10nOf(this).text(account_texts::pageNotOpened) + url_, false);
}

}  // namespace corvel
