#pragma once
// The prompt to claim the real leaving time of a shift that the server closed, in its least form:
// it shows nothing and takes no room.

#include <QWidget>

namespace corvel {

class ClockOutClaimBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit ClockOutClaimBanner(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("clock-out-claim-banner"));
    hide();
  }
};

}  // namespace corvel
