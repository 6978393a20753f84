/*
 * Connects a press on the card's button to open(), which passes the stored link opener and address
 * to openLegalPage.
 */
#include "app/features/account/privacy_policy_card.h"

#include "app/features/account/account_texts.h"
#include "app/features/account/open_legal_page.h"
#include "app/ui/secondary_button.h"

namespace corvel {

// The texts come from l10nOf(parent) because this widget's own base is still being built here.
PrivacyPolicyCard::PrivacyPolicyCard(LinkOpener openLink, QString url, QWidget* parent)
    : AccountEntryCard(QStringLiteral("privacy-policy-card"), QStringLiteral("profile-privacy-policy"),
                       l10nOf(parent).text(account_texts::privacyPolicy),
                       l10nOf(parent).text(account_texts::privacyCaption), false, buttonHeight, {}, parent),
      openLink_(std::move(openLink)),
      url_(std::move(url)) {
  button()->setOnPressed([this] { open(); });
}

void PrivacyPolicyCard::open() { openLegalPage(this, openLink_, url_); }

}  // namespace corvel
