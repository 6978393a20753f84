#include "app/features/account/deletion_guide.h"

#include "app/auth/register/open_legal_link.h"
#include "app/core/config/app_settings.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_texts.h"

#include <QWidget>

namespace corvel {

QString deletionGuideFailureText(const QWidget* screen, const QString& address) {
  return l10nOf(screen).text(account_texts::pageNotOpened) + address;
}

QCoro::Task<> openDeletionGuide(QWidget* screen, LinkOpener openLink) {
  // The guide opens as the legal pages do: the same failure dialog gives its address.
  return openLegalLink(screen, readAppSettings().deletionGuideUrl, std::move(openLink));
}

}  // namespace corvel
