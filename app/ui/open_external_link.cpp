/*
 * Checks a text as a web address before handing it to the desktop's URL handler. Each refusal,
 * like an exception caught on the way, is logged with the text as it was given and ends in false.
 */
#include "app/ui/open_external_link.h"

#include "app/core/log/debug_log.h"

#include <QDesktopServices>
#include <QUrl>
#include <exception>

namespace corvel {
namespace {

void logFailure(const QString& urlText, const QString& error) {
  debugLog("[legal] ", QStringLiteral("không mở được ") + urlText + QStringLiteral(": ") + error);
}

}  // namespace

bool openExternalLink(const QString& urlText) {
  try {
    // Strict parsing refuses malformed text that tolerant mode would repair.
    const QUrl url(urlText.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) {
      logFailure(urlText, url.errorString().isEmpty() ? QStringLiteral("địa chỉ không hợp lệ") : url.errorString());
      return false;
    }
    const QString scheme = url.scheme();
    if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty()) {
      logFailure(urlText, QStringLiteral("chỉ mở địa chỉ http hoặc https"));
      return false;
    }
    if (!QDesktopServices::openUrl(url)) {
      logFailure(urlText, QStringLiteral("hệ thống không mở được"));
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    logFailure(urlText, QString::fromUtf8(e.what()));
  } catch (...) {
    logFailure(urlText, QStringLiteral("lỗi không rõ"));
  }
  return false;
}

}  // namespace corvel
