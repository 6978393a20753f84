#include "app/services/notice_banners.h"

namespace corvel {

SystemNoticeBanner::SystemNoticeBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("system-notice-banner"));
  setFixedHeight(0);
}

NotificationsOffBanner::NotificationsOffBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("notifications-off-banner"));
  setFixedHeight(0);
}

}  // namespace corvel
