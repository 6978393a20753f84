/*
 * Opens the deletion page from the card's button by pushing its route on the router above the
 * card.
 */
#include "app/features/account/delete_account_card.h"

#include "app/features/account/account_texts.h"
#include "app/ui/secondary_button.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

namespace corvel {

DeleteAccountCard::DeleteAccountCard(int buttonHeight, QWidget* parent)
    : AccountEntryCard(QStringLiteral("delete-account-card"), QStringLiteral("profile-identity-delete"),
                       l10nOf(parent).text(account_texts::deleteAccount),
                       l10nOf(parent).text(account_texts::deleteAccountCaption), true, buttonHeight, {}, parent) {
  button()->setOnPressed([this] {
    platform::spawn(openDeletion(QPointer<platform::Router>(platform::Router::of(this))), QStringLiteral("[ho-so] "));
  });
}

// Static, with the router as a QPointer held in the coroutine's own frame, so it never touches the
// card; a router that is missing or destroyed ends it quietly.
QCoro::Task<> DeleteAccountCard::openDeletion(QPointer<platform::Router> router) {
  if (!router) co_return;
  (void)co_await router->push(QString::fromLatin1(location));
}

}  // namespace corvel
