/*
 * Shows an amber warning with a retry button while the permission load stands as failed, and hides
 * itself otherwise. The constructor builds the row once; updateView then sets visibility and texts
 * from permissionLoadProvider, and the consumer runs it again when that value changes. A press on
 * retry only starts the reload: the banner follows the provider, not the click.
 */
#include "app/auth/permissions_failed_banner.h"

#include "app/auth/auth_texts.h"
#include "app/auth/session_controller.h"
#include "app/auth/session_state.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace corvel {
namespace {

constexpr int boxRadius = 8;
constexpr int boxBorder = 1;
// Out of 255, so 31 is about 12 percent opacity.
constexpr int boxFillAlpha = 31;

// The banner's box: a light amber fill inside a 1 px amber border with rounded corners; its
// contents sit inside the border.
class WarningBox final : public QWidget {
 public:
  WarningBox() {
    setObjectName(QStringLiteral("permissions-failed-box"));
    setContentsMargins(boxBorder, boxBorder, boxBorder, boxBorder);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgb(palette::warning), boxBorder));
    painter.setBrush(QColor::fromRgba(palette::withAlpha(palette::warning, boxFillAlpha)));
    // A pen stroke is centred on its path, so a path along the widget's edge would lose half the
    // border. Moved in by 0.5, a box 100 wide has its path from 0.5 to 99.5 and the stroke fills
    // the outermost pixels exactly.
    const qreal inset = boxBorder / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), boxRadius, boxRadius);
  }
};

}  // namespace

PermissionsFailedBanner::PermissionsFailedBanner(QWidget* parent)
    : QWidget(parent), text_(new PlainLabel), retry_(new QPushButton) {
  setObjectName(QStringLiteral("permissions-failed-banner"));
  auto* box = new WarningBox;
  makeColumn(this, 0, QMargins(16, 0, 16, 8))->addWidget(box);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  // Icon, text and button are created without a parent; adding them to this layout makes the box
  // their owner.
  row->addWidget(icon, 0, Qt::AlignTop);
  text_->setObjectName(QStringLiteral("permissions-failed-text"));
  text_->setWordWrap(true);
  QFont textFont = text_->font();
  textFont.setPixelSize(13);
  text_->setFont(textFont);
  text_->setColor(QColor::fromRgb(palette::text));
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
  // The labels hold finished strings, so a language switch has to set them again.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void PermissionsFailedBanner::updateView() {
  // Watched before the early return, so that a hidden banner stays subscribed and can appear when
  // a later load fails.
  const bool failed = consumer_.watch(permissionLoadProvider) == TrangThaiNapQuyen::thatBai;
  setVisible(failed);
  // Texts may go stale while hidden; becoming visible passes through here again and sets them in
  // the current language.
  if (!failed) return;
  const AppLocalizations& texts = l10nOf(this);
  text_->setText(texts.text(auth_texts::permissionsFailed));
  retry_->setText(texts.text(auth_texts::retry));
}

}  // namespace corvel
