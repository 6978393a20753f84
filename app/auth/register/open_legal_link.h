#pragma once
// Opens a legal page (terms of service, privacy policy) in the user's browser. When it cannot and
// the view that asked is still there, a failure dialog gives the address, so the user can type it.

#include "app/ui/open_external_link.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

// `openLink` opens the address (openExternalLink when empty). Completes when the failure dialog
// closes, at once when the page opened.
[[nodiscard]] QCoro::Task<> openLegalLink(QWidget* context, QString address, LinkOpener openLink = {});

}  // namespace corvel
