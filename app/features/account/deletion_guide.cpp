#include "app/features/account/deletion_guide.h"

#include "app/core/config/app_settings.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/account/account_texts.h"
#include "app/ui/dialogs/result_dialog.h"

#include <QPointer>
#include <QWidget>

namespace corvel {

QString deletionGuideFailureText(const QWidget* screen, const QString& address) {
  return l10nOf(screen).text(account_texts::pageNotOpened) + address;
}

QCoro::Task<> openDeletionGuide(QWidget* screen, LinkOpener openLink) {
  const QPointer<QWidget> context(screen);
  const QString address = readAppSettings().deletionGuideUrl;
  bool opened = false;
  try {
    opened = openLink ? openLink(address) : openExternalLink(address);
  } catch (...) {
    opened = false;
  }
  if (opened || !context) co_return;
  co_await showResultDialog(context, false, deletionGuideFailureText(context, address));
}

}  // namespace corvel
