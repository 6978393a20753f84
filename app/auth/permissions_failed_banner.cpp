#include "app/auth/permissions_failed_banner.h"

#include "app/auth/auth_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace corvel {

PermissionsFailedBanner::PermissionsFailedBanner(QWidget* parent)
    : QWidget(parent), text_(new QLabel), retry_(new QPushButton) {
  setObjectName(QStringLiteral("permissions-failed-banner"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 0, 16, 8);
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("permissions-failed-box"));
  box->setStyleSheet(QStringLiteral(
      "#permissions-failed-box { background: rgba(202, 138, 4, 31); border: 1px solid #CA8A04; "
      "border-radius: 8px; }"));
  outer->addWidget(box);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  row->addWidget(icon, 0, Qt::AlignTop);
  text_->setObjectName(QStringLiteral("permissions-failed-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setStyleSheet(QStringLiteral("color: #0F172A; font-size: 13px;"));
  row->addWidget(text_, 1);
  retry_->setObjectName(QStringLiteral("permissions-failed-retry"));
  retry_->setFlat(true);
  row->addWidget(retry_, 0, Qt::AlignVCenter);
  connect(retry_, &QPushButton::clicked, this, [this] {
    platform::spawn(consumer_.read(sessionControllerProvider)->reloadPermissions(), QStringLiteral("[auth] "));
  });
  updateView();
}

void PermissionsFailedBanner::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) updateView();
}

void PermissionsFailedBanner::updateView() {
  const bool failed = consumer_.watch(permissionLoadProvider) == TrangThaiNapQuyen::thatBai;
  setVisible(failed);
  if (!failed) return;
  const AppLocalizations& texts = l10nOf(this);
  text_->setText(texts.text(auth_texts::permissionsFailed));
  retry_->setText(texts.text(auth_texts::retry));
}

}  // namespace corvel
