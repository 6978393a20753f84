#pragma once
// The two ways the desktop Google sign-in ends without an id token. GoogleDesktopHuy is an end
// that shows nothing (the wait ran out, the user cancelled, Google refused); GoogleDesktopLoi is a
// failure that the screen reports.

#include "app/auth/ly_do_huy_google_desktop.h"

#include <QString>
#include <stdexcept>

namespace corvel {

class GoogleDesktopHuy : public std::runtime_error {
 public:
  explicit GoogleDesktopHuy(LyDoHuyGoogleDesktop reason)
      : std::runtime_error(
            QString(QStringLiteral("GoogleDesktopHuy(") + valueName(reason) + QLatin1Char(')')).toStdString()),
        reason_(reason) {}
  LyDoHuyGoogleDesktop reason() const { return reason_; }

 private:
  LyDoHuyGoogleDesktop reason_;
};

class GoogleDesktopLoi : public std::runtime_error {
 public:
  // "browser", "missing_code", "missing_id_token" or the error value of Google's answer.
  explicit GoogleDesktopLoi(QString code)
      : std::runtime_error(QString(QStringLiteral("GoogleDesktopLoi(") + code + QLatin1Char(')')).toStdString()),
        code_(std::move(code)) {}
  const QString& code() const { return code_; }

 private:
  QString code_;
};

}  // namespace corvel
