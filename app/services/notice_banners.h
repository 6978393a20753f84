#pragma once
// The banners above the shell's page that the notification services own, in their least form:
// nothing to show yet, so each takes no space.

#include <QWidget>

namespace corvel {

// The system notice above the page.
class SystemNoticeBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit SystemNoticeBanner(QWidget* parent = nullptr);
};

// The banner shown while desktop notifications are off.
class NotificationsOffBanner final : public QWidget {
  Q_OBJECT
 public:
  explicit NotificationsOffBanner(QWidget* parent = nullptr);
};

}  // namespace corvel
