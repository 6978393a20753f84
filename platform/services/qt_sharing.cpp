/*
 * Shares a text by replacing the clipboard's contents with it.
 */
#include "platform/services/qt_sharing.h"

#include <QClipboard>
#include <QGuiApplication>

namespace corvel::platform {

void QtSharing::shareText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace corvel::platform
