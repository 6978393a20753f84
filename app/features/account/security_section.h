#pragma once
// The security part of the profile from 600 px: the heading, then a card with the login password
// (its advice, "Change password", biometric sign-in where the device has it) and the entries of
// the two account deletions and the privacy policy, all with 40 px buttons. Below 600 px the
// profile shows the compact column instead: the password and biometric buttons and the two
// deletion entries with 48 px buttons, without heading, texts or privacy entry.

#include "app/ui/open_external_link.h"

#include <QWidget>

namespace corvel {

class SecuritySection final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 40;
  static constexpr int compactButtonHeight = 48;

  SecuritySection(LinkOpener openLink, QString privacyUrl, QWidget* parent);

  // The column of the narrow layout.
  static QWidget* compactColumn(QWidget* parent);
};

}  // namespace corvel
