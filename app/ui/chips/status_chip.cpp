/*
 * Measures and paints a pill whose label gives way first when space is short. sizeHint(),
 * minimumSizeHint() and labelRect() share the same padding and icon arithmetic and must change
 * together, or the text is cut or misplaced. paintEvent() only opens a painter; paintWhole() does
 * the drawing and can also draw the chip through a painter from elsewhere.
 */
#include "app/ui/chips/status_chip.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace corvel {

namespace {
constexpr int sidePadding = 8;
constexpr int iconGap = 4;
}  // namespace

StatusChip::StatusChip(const QString& label, ChipTone tone, const QString& icon, bool dense, QWidget* parent)
    : QWidget(parent), label_(label), tone_(tone), icon_(icon), dense_(dense) {
  setFont(appFont(dense ? 11 : 12, 600));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAccessibleName(label);
}

void StatusChip::setLabel(const QString& label, ChipTone tone) {
  if (label == label_ && tone == tone_) return;
  // Measured before the fields change, since sizeHint() reads them.
  const QSize before = sizeHint();
  label_ = label;
  tone_ = tone;
  setAccessibleName(label);
  if (sizeHint() != before) updateGeometry();
  update();
}

QSize StatusChip::sizeHint() const {
  const QFontMetricsF metrics(font());
  const int vertical = dense_ ? 2 : 3;
  // Rounds up and adds a spare pixel so that rounding does not elide a label that fits: an advance
  // of 40.2 gives 16 + 41 + 1 = 58, which leaves 42 for the text.
  int width = 2 * sidePadding + static_cast<int>(std::ceil(metrics.horizontalAdvance(label_))) + 1;
  if (!icon_.isEmpty()) width += iconSize() + iconGap;
  const int height =
      std::max(static_cast<int>(std::ceil(metrics.height())), icon_.isEmpty() ? 0 : iconSize()) + 2 * vertical;
  return {width, height};
}

// Leaves no room for the label, only padding and icon: 16 + 14 + 4 = 34 for a normal chip with an
// icon.
QSize StatusChip::minimumSizeHint() const {
  const QSize hint = sizeHint();
  int width = 2 * sidePadding;
  if (!icon_.isEmpty()) width += iconSize() + iconGap;
  return {width, hint.height()};
}

QRect StatusChip::labelRect() const {
  int left = sidePadding;
  if (!icon_.isEmpty()) left += iconSize() + iconGap;
  // Clamped at zero, as a chip narrower than its padding would give a negative width.
  return QRect(left, 0, std::max(width() - left - sidePadding, 0), height());
}

QString StatusChip::shownLabel() const {
  return QFontMetricsF(font()).elidedText(label_, Qt::ElideRight, labelRect().width());
}

void StatusChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintWhole(p);
}

void StatusChip::paintWhole(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(toneTint(tone_));
  // Half the height makes both ends full semicircles.
  const qreal radius = height() / 2.0;
  p.drawRoundedRect(QRectF(rect()), radius, radius);
  const QColor ink = toneTextColor(tone_);
  if (!icon_.isEmpty()) {
    paintIcon(p, QRectF(sidePadding, (height() - iconSize()) / 2.0, iconSize(), iconSize()), icon_, ink, iconSize());
  }
  p.setPen(ink);
  p.setFont(font());
  p.drawText(labelRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownLabel());
}

}  // namespace corvel
