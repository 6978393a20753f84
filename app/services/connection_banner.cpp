/*
 * Shows the state of the network and the store socket as a coloured bar. The consumer calls
 * updateView when a watched provider changes; that picks kind_, fills the child widgets and asks
 * for a repaint, and paintEvent takes its colour from kind_. The Retry button runs retry, whose
 * effect comes back through the socket state provider and not through the task.
 */
#include "app/services/connection_banner.h"

#include "app/auth/current_store.h"
#include "app/auth/session_services.h"
#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/connectivity_providers.h"
#include "app/services/store_events.h"
#include "app/ui/icons.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace corvel {
namespace {

// Written without an alpha byte: QColor::fromRgb ignores alpha and gives an opaque colour.
constexpr QRgb bannerOfflineColor = 0xB91C1C;
constexpr QRgb bannerReconnectingColor = 0xC2410C;
constexpr int bannerIconSize = 16;
constexpr int bannerTextSize = 13;

inline constexpr TextPair bannerOfflineText{"Không có kết nối mạng", "No internet connection"};
inline constexpr TextPair bannerReconnectingText{"Đang kết nối lại máy chủ…", "Reconnecting to server…"};
inline constexpr TextPair bannerRetryText{"Thử lại", "Retry"};

}  // namespace

// The child widgets start without a parent; adding them to the two layouts gives them one, which
// then owns them. updateView comes last because it writes to all of them.
ConnectionBanner::ConnectionBanner(QWidget* parent)
    : QWidget(parent),
      bar_(new QWidget),
      icon_(new IconView({}, bannerIconSize, Qt::white)),
      text_(new QLabel),
      retry_(new QPushButton) {
  setObjectName(QStringLiteral("connection-banner"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(bar_);
  bar_->setObjectName(QStringLiteral("connection-banner-bar"));
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(8);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  text_->setObjectName(QStringLiteral("connection-banner-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  QFont font = text_->font();
  font.setPixelSize(bannerTextSize);
  text_->setFont(font);
  QPalette white = text_->palette();
  // The label draws with WindowText and the button with ButtonText, so one palette serves both.
  white.setColor(QPalette::WindowText, Qt::white);
  white.setColor(QPalette::ButtonText, Qt::white);
  text_->setPalette(white);
  row->addWidget(text_, 1);
  retry_->setObjectName(QStringLiteral("connection-banner-retry"));
  retry_->setFlat(true);
  retry_->setPalette(white);
  row->addWidget(retry_, 0, Qt::AlignVCenter);
  connect(retry_, &QPushButton::clicked, this, [this] { platform::spawn(retry(), QStringLiteral("[ws] ")); });
  updateView();
}

void ConnectionBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The texts are set by hand, so a change of language has to fetch them again.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void ConnectionBanner::paintEvent(QPaintEvent*) {
  if (kind_ == Kind::none) return;
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(kind_ == Kind::offline ? bannerOfflineColor : bannerReconnectingColor));
}

void ConnectionBanner::updateView() {
  // Both providers are watched before the choice is made. Folding the second watch into the
  // conditional would skip it while offline.
  const bool offline = consumer_.watch(offlineProvider);
  const bool unlinked = consumer_.watch(storeSocketStateProvider) != WsConnectionState::connected;
  // Offline wins: with no network and no socket the kind is offline, and reconnecting needs the
  // network to be there.
  kind_ = offline ? Kind::offline : unlinked ? Kind::reconnecting : Kind::none;
  // The bar is hidden and not the banner itself. With zero outer margins the layout then asks for
  // no height.
  bar_->setVisible(kind_ != Kind::none);
  // The background depends on kind_ alone, which no child widget repaints for us.
  update();
  if (kind_ == Kind::none) return;
  const AppLocalizations& texts = l10nOf(this);
  icon_->setName(kind_ == Kind::offline ? QStringLiteral("wifi_off") : QStringLiteral("sync"));
  text_->setText(texts.text(kind_ == Kind::offline ? bannerOfflineText : bannerReconnectingText));
  retry_->setText(texts.text(bannerRetryText));
  retry_->setVisible(kind_ == Kind::reconnecting);
}

QCoro::Task<> ConnectionBanner::retry() {
  // A read and not a watch: the click needs the staff member of this moment and must not subscribe
  // the banner to the session.
  const CurrentStaff current = consumer_.read(currentStaffProvider);
  if (!current.signedIn()) co_return;
  const QString storeId = storeIdOf(current).value();  // throws NoStoreJoinedException without a store
  consumer_.read(sessionServicesProvider)->startStoreSocket(storeId);
}

}  // namespace corvel
