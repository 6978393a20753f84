#pragma once
// A re-authentication proof that lets a password change go without the current password, and the
// token pair a change may answer with.

#include <QDateTime>
#include <QString>
#include <chrono>

namespace corvel {

struct ReauthProof {
  static constexpr std::chrono::seconds lifetime{240};

  QString reauthMethod;
  QString reauthSecret;
  QDateTime obtainedAt;  // local time

  // Younger than `lifetime` at `now`.
  bool isUsableAt(const QDateTime& now) const {
    return obtainedAt.isValid() && obtainedAt.msecsTo(now) < std::chrono::milliseconds(lifetime).count();
  }
};

// What a password change answers with: the new access token and, when the reply has one, the new
// refresh token (empty otherwise).
struct ChangedPasswordTokens {
  QString accessToken;
  QString refreshToken;
};

}  // namespace corvel
