/*
 * Fills the shared entry card with the texts of the deletion request and makes its button go to
 * the request page.
 */
#include "app/features/account/deletion_request_card.h"

#include "app/features/account/account_texts.h"
#include "app/ui/secondary_button.h"
#include "platform/router/router.h"

namespace corvel {

DeletionRequestCard::DeletionRequestCard(int buttonHeight, QWidget* parent)
    : AccountEntryCard(QStringLiteral("deletion-request-card"), QStringLiteral("profile-deletion-request"),
                       l10nOf(parent).text(account_texts::requestDeletion),
                       l10nOf(parent).text(account_texts::requestDeletionCaption), true, buttonHeight, {}, parent) {
  button()->setOnPressed([this] {
    // The router is looked up at the press, not at construction; when none is found the press does
    // nothing.
    if (platform::Router* router = platform::Router::of(this)) router->go(QString::fromLatin1(location));
  });
}

}  // namespace corvel
