/*
 * Shows or hides a warning bar according to whether the router's current query holds the
 * refused-location key. One update method does it all, run at construction, on each location
 * change and on a locale change.
 */
#include "app/shell/permission_denied_banner.h"

#include "app/auth/nav_entry.h"
#include "app/ui/column.h"
#include "app/ui/overlay/info_bar.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QMargins>

namespace corvel {
namespace {

// Around the bar while it shows.
constexpr QMargins barMargins(16, 12, 16, 0);

}  // namespace

PermissionDeniedBanner::PermissionDeniedBanner(platform::Router* router, QWidget* parent)
    : QWidget(parent), router_(router), bar_(new InfoBar(InfoBarSeverity::warning, this)) {
  setObjectName(QStringLiteral("permission-denied-banner"));
  makeColumn(this, 0, barMargins)->addWidget(bar_);
  // A warning info bar with its icon and no close button.
  bar_->setObjectName(QStringLiteral("permission-denied-bar"));

  if (router_) connect(router_, &platform::Router::locationChanged, this, [this] { updateView(); });
  updateView();
}

QString PermissionDeniedBanner::titleText() const { return bar_->title(); }
QString PermissionDeniedBanner::messageText() const { return bar_->message(); }

void PermissionDeniedBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void PermissionDeniedBanner::updateView() {
  shown_ = router_ && router_->state().queryParameters.contains(QLatin1String(refusedLocationQuery));
  // Absent: nothing, at no size.
  bar_->setVisible(shown_);
  // A hidden bar leaves the layout's margins in place, so they are cleared too, and the zero
  // maximum height keeps a parent layout from giving the banner room.
  layout()->setContentsMargins(shown_ ? barMargins : QMargins());
  setMinimumHeight(0);
  setMaximumHeight(shown_ ? QWIDGETSIZE_MAX : 0);
  // The texts are left as they were while hidden; the next showing sets them again in the language
  // then current.
  if (!shown_) return;
  const AppLocalizations& l10n = l10nOf(this);
  bar_->setTitle(l10n.text(permissionDeniedTitle));
  bar_->setMessage(l10n.text(permissionDeniedMessage));
}

}  // namespace corvel
