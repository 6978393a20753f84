/*
 * Tries the opener once and, whether it returns false or throws, falls back to a dialog showing
 * the address.
 */
#include "app/auth/register/open_legal_link.h"

#include "app/auth/register/register_texts.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/result_dialog.h"

#include <QPointer>
#include <QWidget>

namespace corvel {

QCoro::Task<> openLegalLink(QWidget* context, QString address, LinkOpener openLink) {
  // The view may be destroyed while the opener runs, so it is tested again before the dialog.
  const QPointer<QWidget> view(context);
  bool opened = false;
  try {
    opened = openLink ? openLink(address) : openExternalLink(address);
  } catch (...) {
    opened = false;
  }
  if (opened || !view) co_return;
  co_await showResultDialog(view, false, l10nOf(view).text(register_texts::legalPageNotOpened) + address);
}

}  // namespace corvel
