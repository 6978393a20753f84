#include "app/shell/permission_denied_banner.h"

#include "app/router/redirect_for.h"
#include "app/shell/scoped_localizations.h"
#include "app/ui/icons.h"
#include "platform/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr QRgb warningIconColor = 0xFF936402;

}  // namespace

PermissionDeniedBanner::PermissionDeniedBanner(platform::Router* router, QWidget* parent)
    : QWidget(parent), router_(router), bar_(new QFrame), title_(new QLabel), message_(new QLabel) {
  setObjectName(QStringLiteral("permission-denied-banner"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 0);
  outer->addWidget(bar_);

  // A warning info bar with its icon and no close button.
  bar_->setObjectName(QStringLiteral("permission-denied-bar"));
  bar_->setStyleSheet(QStringLiteral("#permission-denied-bar { background: rgba(202, 138, 4, 31);"
                                     " border: 1px solid #CA8A04; border-radius: 8px; }"));
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new IconView(QStringLiteral("warning"), 18, QColor::fromRgba(warningIconColor)), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_->setObjectName(QStringLiteral("permission-denied-title"));
  message_->setObjectName(QStringLiteral("permission-denied-message"));
  for (QLabel* label : {title_, message_}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #0F172A; background: transparent; border: none;"));
  }
  QFont titleFont = title_->font();
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  texts->addWidget(title_);
  texts->addWidget(message_);
  row->addLayout(texts, 1);

  if (router_) connect(router_, &platform::Router::locationChanged, this, [this] { updateView(); });
  updateView();
}

QString PermissionDeniedBanner::titleText() const { return title_->text(); }
QString PermissionDeniedBanner::messageText() const { return message_->text(); }

bool PermissionDeniedBanner::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::LocaleChange ||
      event->type() == QEvent::Show) {
    const bool result = QWidget::event(event);
    updateView();
    return result;
  }
  return QWidget::event(event);
}

void PermissionDeniedBanner::updateView() {
  shown_ = router_ && router_->state().queryParameters.contains(QLatin1String(refusedLocationQuery));
  // Absent: nothing, at no size.
  bar_->setVisible(shown_);
  layout()->setContentsMargins(shown_ ? QMargins(16, 12, 16, 0) : QMargins());
  setMinimumHeight(0);
  setMaximumHeight(shown_ ? QWIDGETSIZE_MAX : 0);
  if (!shown_) return;
  if (const AppLocalizations* l10n = scopedLocalizations(this)) {
    title_->setText(l10n->text(permissionDeniedTitle));
    message_->setText(l10n->text(permissionDeniedMessage));
  }
}

}  // namespace corvel
