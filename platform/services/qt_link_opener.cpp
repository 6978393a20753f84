/*
 * Refuses an invalid link itself and leaves the others to QDesktopServices.
 */
#include "platform/services/qt_link_opener.h"

#include <QDesktopServices>

namespace corvel::platform {

bool QtLinkOpener::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

}  // namespace corvel::platform
