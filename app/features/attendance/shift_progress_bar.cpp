/*
 * Draws a rounded track with a fill over its left part, as wide as the fraction that `setShift`
 * gets from `shiftProgressFraction`. The fraction is all the state there is, and the widget
 * repaints only when it changes.
 */
#include "app/features/attendance/shift_progress_bar.h"

#include "app/features/attendance/today_shift_line.h"
#include "app/ui/palette.h"

#include <QPainter>
#include <algorithm>

namespace corvel {

ShiftProgressBar::ShiftProgressBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shift-progress-bar"));
  setFixedHeight(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShiftProgressBar::setShift(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt,
                                const QDateTime& now) {
  const double fraction = shiftProgressFraction(assignment, clockInAt, now);
  if (fraction == fraction_) return;
  fraction_ = fraction;
  update();
}

void ShiftProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF track(rect());
  const qreal radius = track.height() / 2;
  p.setBrush(QColor::fromRgba(palette::withAlpha(palette::onAccent, 0x40)));
  p.drawRoundedRect(track, radius, radius);
  // At zero just the track is drawn; the minimum width below would otherwise show a dot of
  // progress.
  if (fraction_ <= 0) return;
  QRectF filled = track;
  // At 160 by 6, a fraction of 0.5 fills 80 pixels, while anything under 6 pixels is raised to 6
  // to keep the ends round.
  filled.setWidth(std::max(track.width() * fraction_, track.height()));
  p.setBrush(QColor::fromRgb(palette::onAccent));
  p.drawRoundedRect(filled, radius, radius);
}

}  // namespace corvel
