#pragma once
// Opens the guide to deleting an account and its data on the maker's web site. When the browser
// cannot be reached and the screen is still there, a failure dialog gives the address to go to.

#include "app/ui/open_external_link.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace corvel {

// The message of the failure dialog: the address follows the sentence.
QString deletionGuideFailureText(const QWidget* screen, const QString& address);

// Opens the guide's address from the app's settings with `openLink` (openExternalLink when empty);
// completes when the failure dialog closes, at once otherwise.
[[nodiscard]] QCoro::Task<> openDeletionGuide(QWidget* screen, LinkOpener openLink = {});

}  // namespace corvel
