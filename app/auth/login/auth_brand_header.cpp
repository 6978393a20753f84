/*
 * Draws the brand block and replaces all of its child widgets whenever the compact flag changes.
 * The constructor installs the column layout first and then calls rebuild(), which empties that
 * layout and fills it again. Because of this, tile_ and portal_ refer to the widgets of the latest
 * rebuild. A language change takes a shorter path and only rewrites the text of the existing
 * label.
 */
#include "app/auth/login/auth_brand_header.h"

#include "app/auth/login/login_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/painters/brand_mark.h"
#include "app/ui/painters/brand_wordmark.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

// The rounded square behind the mark: a quarter of its side as corner radius, white at 12%.
class MarkTile final : public QWidget {
 public:
  MarkTile(int side, int markSize, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    // The mark is centred in a fixed square: side 88 with mark 60 leaves 14 px around it, side 56
    // with mark 40 leaves 8 px.
    makeColumn(this)->addWidget(new BrandMark(markSize, true, this), 0, Qt::AlignCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(palette::onAccent, 0.12));
    const qreal radius = width() / 4.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
  }
};

}  // namespace

AuthBrandHeader::AuthBrandHeader(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
  setObjectName(QStringLiteral("auth-brand-header"));
  makeColumn(this);
  rebuild();
}

void AuthBrandHeader::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  rebuild();
}

void AuthBrandHeader::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange && portal_) portal_->setText(l10nOf(this).text(login_texts::staffPortal));
}

void AuthBrandHeader::rebuild() {
  // The cast relies on the constructor having put a vertical column on this widget before the
  // first rebuild.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deleting a layout item does not delete its widget, so both are deleted. Spacings have no
    // widget, and deleting null does nothing.
    delete item->widget();
    delete item;
  }
  tile_ = new MarkTile(compact_ ? 56 : 88, compact_ ? 40 : 60, this);
  tile_->setObjectName(QStringLiteral("auth-brand-mark"));
  layout->addWidget(tile_, 0, Qt::AlignHCenter);
  layout->addSpacing(26);
  layout->addWidget(new BrandWordmark(35, true, appFont(35), this), 0, Qt::AlignHCenter);
  layout->addSpacing(8);
  auto* portal = new PlainLabel(l10nOf(this).text(login_texts::staffPortal), this);
  portal->setObjectName(QStringLiteral("auth-brand-portal"));
  portal->setFont(appFont(14));
  portal->setColor(withOpacity(palette::onAccent, 0.82));
  portal_ = portal;
  layout->addWidget(portal_, 0, Qt::AlignHCenter);
}

}  // namespace corvel
