/*
 * Builds the security entries in two arrangements: the constructor makes the headed card, and the
 * static compactColumn a bare column for narrow windows. Both create their own buttons and cards
 * and differ in button height, gaps and the entries they include. Each is put together once, in
 * display order, and keeps no pointers to its parts.
 */
#include "app/features/account/security_section.h"

#include "app/auth/biometric/biometric_settings_button.h"
#include "app/auth/password/change_password_screen.h"
#include "app/features/account/account_texts.h"
#include "app/features/account/delete_account_card.h"
#include "app/features/account/deletion_request_card.h"
#include "app/features/account/privacy_policy_card.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/surface_card.h"

namespace corvel {
namespace {

constexpr int securityHeadingGap = 12;
constexpr int securityItemGap = 12;
constexpr int securityEntryGap = 18;
constexpr int securityCardPadding = 20;
// Keep both at or above securityItemGap: only the difference is added to the layout, and it must
// not turn negative.
constexpr int compactFirstEntryGap = 18;
constexpr int compactSecondEntryGap = 14;

}  // namespace

SecuritySection::SecuritySection(LinkOpener openLink, QString privacyUrl, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("security-section"));
  const AppLocalizations& l10n = l10nOf(parent);
  QVBoxLayout* column = makeColumn(this, securityHeadingGap);
  auto* heading = new PlainLabel(l10n.text(account_texts::security), appFont(17, 700), palette::text, this);
  heading->setObjectName(QStringLiteral("security-heading"));
  column->addWidget(heading);

  // The items become children of inner, which goes into the card as one widget at the end.
  auto* inner = new QWidget(this);
  QVBoxLayout* items = makeColumn(inner, securityItemGap);
  auto* title = new PlainLabel(l10n.text(account_texts::loginPassword), appFont(15, 700), palette::text, inner);
  auto* advice = new PlainLabel(l10n.text(account_texts::passwordAdvice), appFont(13), palette::mutedText, inner);
  advice->setObjectName(QStringLiteral("security-password-advice"));
  advice->setWordWrap(true);
  items->addWidget(title);
  items->addWidget(advice);
  items->addWidget(new ChangePasswordButton(buttonHeight, inner));
  auto* biometric = new BiometricSettingsButton(inner);
  biometric->setButtonHeight(buttonHeight);
  items->addWidget(biometric);
  // The layout already puts 12 px between items, so 6 more make the 18 px that set the deletion
  // entries apart from the sign-in buttons.
  items->addSpacing(securityEntryGap - securityItemGap);
  items->addWidget(new DeletionRequestCard(buttonHeight, inner));
  items->addWidget(new DeleteAccountCard(buttonHeight, inner));
  items->addWidget(new PrivacyPolicyCard(std::move(openLink), std::move(privacyUrl), inner));
  column->addWidget(new SurfaceCard(inner, securityCardPadding, this));
}

// The returned widget is a child of parent but in no layout yet; placing it is left to the caller.
QWidget* SecuritySection::compactColumn(QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setObjectName(QStringLiteral("security-compact"));
  QVBoxLayout* column = makeColumn(area, securityItemGap);
  column->addWidget(new ChangePasswordButton(compactButtonHeight, area));
  auto* biometric = new BiometricSettingsButton(area);
  biometric->setButtonHeight(compactButtonHeight);
  column->addWidget(biometric);
  column->addSpacing(compactFirstEntryGap - securityItemGap);
  column->addWidget(new DeletionRequestCard(compactButtonHeight, area));
  // Adds 2 px to the 12 of the layout, so the two deletion entries stand 14 px apart, closer than
  // the 18 px above them.
  column->addSpacing(compactSecondEntryGap - securityItemGap);
  column->addWidget(new DeleteAccountCard(compactButtonHeight, area));
  return area;
}

}  // namespace corvel
