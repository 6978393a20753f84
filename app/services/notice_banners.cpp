#include "app/services/notice_banners.h"

#include "app/core/l10n/app_localizations.h"
#include "app/core/lifecycle/app_resumed_source.h"
#include "app/services/local_notification_service.h"
#include "app/services/location_service.h"
#include "app/services/notification_texts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/text_link_button.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QPointer>

namespace corvel {
namespace {

constexpr int iconSize = 18;
constexpr int textPixelSize = 13;

QCoro::Task<> askNotificationsEnabled(std::shared_ptr<LocalNotificationService> notifications,
                                      QPointer<NotificationsOffBanner> banner) {
  std::optional<bool> answer;
  try {
    answer = co_await notifications->notificationsEnabled();
  } catch (...) {
    answer.reset();  // an error is no answer
  }
  if (banner) banner->setAnswer(answer);
}

}  // namespace

SystemNoticeBanner::SystemNoticeBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("system-notice-banner"));
  setFixedHeight(0);
}

NotificationsOffBanner::NotificationsOffBanner(QWidget* parent)
    : QWidget(parent), text_(new PlainLabel), turnOn_(new TextLinkButton) {
  setObjectName(QStringLiteral("dai-thong-bao-dang-tat"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 6, 16, 6);
  row->setSpacing(8);
  row->addWidget(new IconView(QStringLiteral("warning"), iconSize, QColor::fromRgb(palette::warning)), 0,
                 Qt::AlignVCenter);
  QFont textFont = text_->font();
  textFont.setPixelSize(textPixelSize);
  text_->setFont(textFont);
  text_->setColor(QColor::fromRgb(palette::text));
  text_->setObjectName(QStringLiteral("dai-thong-bao-dang-tat-chu"));
  row->addWidget(text_, 1, Qt::AlignVCenter);
  turnOn_->setObjectName(QStringLiteral("dai-thong-bao-vung-cham-link"));
  row->addWidget(turnOn_, 0, Qt::AlignVCenter);
  connect(turnOn_, &QPushButton::clicked, this, [this] { consumer_.read(locationServiceProvider)->openAppSettings(); });
  connect(new AppResumedSource(this), &AppResumedSource::resumed, this, &NotificationsOffBanner::ask);
  updateView();
  ask();
}

void NotificationsOffBanner::ask() {
  platform::spawn(
      askNotificationsEnabled(consumer_.read(localNotificationServiceProvider), QPointer<NotificationsOffBanner>(this)),
      QStringLiteral("[notification] "));
}

void NotificationsOffBanner::setAnswer(std::optional<bool> answer) {
  if (answer == answer_) return;
  answer_ = answer;
  updateView();
}

void NotificationsOffBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void NotificationsOffBanner::updateView() {
  const bool off = answer_ == false;
  setVisible(off);
  if (!off) return;
  const AppLocalizations& texts = l10nOf(this);
  text_->setText(texts.text(notification_texts::notificationsOff));
  turnOn_->setText(texts.text(notification_texts::turnOnNotifications));
}

}  // namespace corvel
