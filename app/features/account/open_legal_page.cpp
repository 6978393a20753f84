/*
 * Tries the opener and falls back to a toast; an empty opener counts as a failure, just like one
 * returning false.
 */
#include "app/features/account/open_legal_page.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_texts.h"
#include "app/ui/overlay/toast.h"

namespace corvel {

void openLegalPage(QWidget* view, const LinkOpener& openLink, const QString& url) {
  const bool opened = openLink && openLink(url);
  if (!opened) showToast(view, l10nOf(view).text(account_texts::pageNotOpened) + url, false);
}

}  // namespace corvel
