/*
 * Paints small widgets by hand from a few stored values. The setters store a value and ask for a
 * repaint, some of them only when it changed, and the paint handlers work out the shapes from the
 * current size. In the digit line, measuring and drawing share `digitCellOf` and `advanceOf`, so
 * the size hint and the painted text agree. The bar keeps just a fraction, and the button is
 * enabled exactly while it holds a callback.
 */
#include "app/features/attendance/shift_card_parts.h"

#include "app/features/attendance/today_shift_line.h"
#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// Measures all ten digits and takes the widest. If they run from 14 to 24 pixels, the cell is 24,
// and "11:11" becomes as wide as "08:08".
qreal digitCellOf(const QFontMetricsF& metrics) {
  qreal widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
  return widest;
}

// Separators keep their own advance; giving a colon a full digit cell would tear the line apart.
qreal advanceOf(const QFontMetricsF& metrics, qreal digitCell, QChar c) {
  return c.isDigit() ? digitCell : metrics.horizontalAdvance(c);
}

}  // namespace

StatusDot::StatusDot(QWidget* parent) : QWidget(parent) {
  // As tall as a line of the text beside it, the mark in its middle.
  setFixedSize(diameter, diameter + 8);
}

void StatusDot::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void StatusDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  // At the fixed height of 18 the circle starts at y = 4, which leaves 4 pixels above and below.
  p.drawEllipse(QRectF(0, (height() - diameter) / 2.0, diameter, diameter));
}

ElapsedDigits::ElapsedDigits(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElapsedDigits::setText(const QString& text) {
  if (text_ == text) return;
  // Swapping digits for digits keeps the width, so a tick needs no layout pass. Going from
  // "9:59:59" to "10:00:00" adds a character and does need one.
  const bool resized = text_.size() != text.size();
  text_ = text;
  if (resized) updateGeometry();
  update();
}

void ElapsedDigits::setColor(const QColor& color) {
  color_ = color;
  update();
}

void ElapsedDigits::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

qreal ElapsedDigits::naturalWidth() const {
  const QFontMetricsF metrics(font());
  const qreal cell = digitCellOf(metrics);
  qreal width = 0;
  for (const QChar c : text_) width += advanceOf(metrics, cell, c);
  return width;
}

QSize ElapsedDigits::sizeHint() const {
  return {static_cast<int>(std::ceil(naturalWidth())), static_cast<int>(std::ceil(QFontMetricsF(font()).height()))};
}

// A minimum width of 0 lets a layout make the line narrower than its text; `paintEvent` then
// shrinks the text to fit.
QSize ElapsedDigits::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ElapsedDigits::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  // Until a colour is set, `color_` is invalid and the palette's text colour is used.
  p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const qreal natural = naturalWidth();
  // A natural width of 200 in a widget of 150 gives 0.75. Text that fits, or an empty text, keeps
  // 1.0.
  const qreal scale = natural > width() && natural > 0 ? std::max<qreal>(0, width()) / natural : 1.0;
  qreal x = 0;
  if (alignment_ & Qt::AlignHCenter) x = (width() - natural * scale) / 2;
  if (alignment_ & Qt::AlignRight) x = width() - natural * scale;
  // The shift comes before the scaling, so x and y stay in widget pixels; in the other order they
  // would be scaled too.
  p.translate(x, (height() - metrics.height() * scale) / 2);
  p.scale(scale, scale);
  const qreal cell = digitCellOf(metrics);
  qreal at = 0;
  for (const QChar c : text_) {
    const qreal advance = advanceOf(metrics, cell, c);
    // Each character is centred in its cell: a 14 pixel "1" in a cell of 24 starts 5 pixels in.
    // The y is the baseline, hence the ascent.
    p.drawText(QPointF(at + (advance - metrics.horizontalAdvance(c)) / 2, metrics.ascent()), QString(c));
    at += advance;
  }
}

void ElapsedDigits::changeEvent(QEvent* event) {
  // Another font changes the digit cell and the line height, and with them both size hints.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

ShiftProgressBar::ShiftProgressBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("shift-progress-bar"));
  setFixedHeight(6);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShiftProgressBar::setShift(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt,
                                const QDateTime& now) {
  const double fraction = shiftProgressFraction(assignment, clockInAt, now);
  // Ticks that give the same fraction cost no repaint.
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
  if (fraction_ <= 0) return;
  QRectF filled = track;
  // The fill is never narrower than it is high, so its ends stay round: at 160 by 6, a fraction of
  // 0.01 would be 1.6 wide and is drawn 6 wide.
  filled.setWidth(std::max(track.width() * fraction_, track.height()));
  p.setBrush(QColor::fromRgb(palette::onAccent));
  p.drawRoundedRect(filled, radius, radius);
}

ShiftActionButton::ShiftActionButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("shift-action-button"));
  setFont(appFont(14, 700));
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setEnabled(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (onPressed_) onPressed_();
  });
}

void ShiftActionButton::setAction(const QString& label, std::function<void()> onPressed) {
  onPressed_ = std::move(onPressed);
  // Asks the member, since the parameter has been moved from.
  setEnabled(bool(onPressed_));
  if (label != text()) {
    setText(label);
    updateGeometry();
  }
  update();
}

QSize ShiftActionButton::sizeHint() const {
  const QFontMetrics metrics(font());
  // The text is drawn centred, so this leaves 20 pixels at each side and 10 above and below; a
  // label 60 wide asks for 100.
  return {metrics.horizontalAdvance(text()) + 40, metrics.height() + 20};
}

void ShiftActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(0.55);
  // A disabled button never takes the hover tint, even with the pointer over it.
  const bool tinted = isEnabled() && (isDown() || underMouse());
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(tinted ? palette::surfaceMuted : palette::surface));
  p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  p.setPen(QColor::fromRgb(palette::accent));
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text());
}

void ShiftActionButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void ShiftActionButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

}  // namespace corvel
