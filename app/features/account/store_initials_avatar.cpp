/*
 * Paints a store's initials centred on a rounded square. Initials and font are worked out once in
 * the constructor; the fill colour is derived from the store name at each paint.
 */
#include "app/features/account/store_initials_avatar.h"

#include "app/features/account/store_initials.h"
#include "app/ui/app_fonts.h"
#include "app/ui/color_for_name.h"
#include "app/ui/palette.h"

#include <QPainter>

namespace corvel {

StoreInitialsAvatar::StoreInitialsAvatar(const QString& storeName, QWidget* parent)
    : QWidget(parent), storeName_(storeName), initials_(storeInitials(storeName)) {
  setObjectName(QStringLiteral("store-initials-avatar"));
  setFixedSize(side, side);
  // 0.38 of the 44 px side gives a font size of 16.72.
  setFont(appFont(0.38 * side, 700));
}

void StoreInitialsAvatar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colorForName(storeName_));
  p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  p.setPen(QColor::fromRgb(palette::onAccent));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, initials_);
}

}  // namespace corvel
