/*
 * Lays out text for a given width, caches the result, and uses the same lines for measuring, for
 * the height and for painting. linesForWidth is the centre of this: heightForWidth counts its
 * lines and paintEvent draws them. The cached lines and the measured first-line width depend on
 * text, font and line count, so a change to one of these has to drop them before they are read
 * again.
 */
#include "app/ui/elided_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace corvel {
namespace {

// When a fifth width is asked for, the entry added first is removed.
constexpr qsizetype laidOutWidths = 4;

}  // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
  if (text_ == text) return;
  // A label of one line is one line high at every width: when its width hint stays too, the
  // layout has nothing to do and a repaint is enough (a ticking text changes every second).
  const QSize hint = maxLines_ == 1 ? sizeHint() : QSize();
  text_ = text;
  // Has to precede the sizeHint() call below, which would otherwise return the old text's cached
  // width.
  dropLaidOutLines();
  if (maxLines_ != 1 || sizeHint() != hint) updateGeometry();
  update();
}

void ElidedLabel::setMaxLines(int lines) {
  const int next = std::max(1, lines);
  if (next != maxLines_) dropLaidOutLines();
  maxLines_ = next;
  QSizePolicy policy = sizePolicy();
  // hasHeightForWidth() reads maxLines_, so the policy flag is updated only after the new count is
  // stored.
  policy.setHeightForWidth(hasHeightForWidth());
  setSizePolicy(policy);
  updateGeometry();
  update();
}

// The cached lines stay valid: the factor moves lines apart but does not alter where they wrap.
void ElidedLabel::setLineHeight(qreal factor) {
  lineHeight_ = factor;
  updateGeometry();
  update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void ElidedLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

qreal ElidedLabel::lineAdvance() const {
  const QFontMetricsF metrics(font());
  if (lineHeight_ > 0) {
    // pixelSize() is -1 for a font sized in points, so the size is converted: 12 pt at 96 dpi is
    // 16 px, and a factor of 1.5 then advances 24 px.
    const qreal size = font().pixelSize() > 0 ? font().pixelSize() : font().pointSizeF() * logicalDpiY() / 72.0;
    return size * lineHeight_;
  }
  return metrics.lineSpacing();
}

// With an advance of 16.5, a font height of 18 and 3 lines, this gives 2 * 16.5 + 18 = 51.
// Rounding up keeps a fraction of a pixel from being cut off.
int ElidedLabel::heightForLines(int lines) const {
  const QFontMetricsF metrics(font());
  const qreal advance = lineAdvance();
  // The last line needs its own height, not the spacing after it.
  return static_cast<int>(std::ceil(advance * (lines - 1) + std::max(advance, metrics.height())));
}

void ElidedLabel::dropLaidOutLines() {
  laidOut_.clear();
  firstLineWidth_ = -1;
}

qreal ElidedLabel::oneLineWidth() const {
  if (!text_.contains(QLatin1Char('\n'))) {
    // Without a line break the first line is the whole text, so this shares the cached width with
    // sizeHint(). A text with breaks is measured flattened and not stored, since the field holds
    // the first line only.
    if (firstLineWidth_ < 0) firstLineWidth_ = QFontMetricsF(font()).horizontalAdvance(text_);
    return firstLineWidth_;
  }
  QString flat = text_;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QFontMetricsF(font()).horizontalAdvance(flat);
}

QStringList ElidedLabel::linesForWidth(int width) const {
  QStringList lines;
  // No lines at all for empty text or no width; callers that need a height count this as one line.
  if (text_.isEmpty() || width <= 0) return lines;
  for (const LaidOut& known : std::as_const(laidOut_)) {
    if (known.width == width) return known.lines;
  }
  const QFontMetricsF metrics(font());
  if (maxLines_ == 1) {
    // One line needs no layout: the whole text on it, elided when it is wider than the label.
    QString flat = text_;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines << (oneLineWidth() > width ? metrics.elidedText(flat, Qt::ElideRight, width) : flat);
    if (laidOut_.size() >= laidOutWidths) laidOut_.removeFirst();
    laidOut_.append({width, lines});
    return lines;
  }
  QString flat = text_;
  // QTextLayout breaks at the line separator, not at '\n'. The swap is one character for one, so
  // line offsets still fit the string.
  flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(flat, font());
  QTextOption option;
  // Prefers word boundaries, but splits a word that is wider than the label.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() == maxLines_ - 1) {
      // The last line that is shown holds the rest of the text, elided.
      QString rest = flat.mid(line.textStart());
      rest.replace(QChar::LineSeparator, QLatin1Char(' '));
      // Creating one more line only probes for text left over. Joined by spaces, the rest may
      // still fit, and elidedText then returns it whole: "one\ntwo\nthree" on two lines can end in
      // "two three".
      const bool more = layout.createLine().isValid() || metrics.horizontalAdvance(rest) > width;
      lines << (more ? metrics.elidedText(rest, Qt::ElideRight, width) : rest);
      break;
    }
    lines << flat.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (laidOut_.size() >= laidOutWidths) laidOut_.removeFirst();
  laidOut_.append({width, lines});
  return lines;
}

bool ElidedLabel::isElidedAt(int width) const {
  const QStringList lines = linesForWidth(width);
  return !lines.isEmpty() && lines.last().endsWith(QChar(0x2026));
}

QSize ElidedLabel::sizeHint() const {
  if (firstLineWidth_ < 0)
    firstLineWidth_ = QFontMetricsF(font()).horizontalAdvance(text_.section(QLatin1Char('\n'), 0, 0));
  return {static_cast<int>(std::ceil(firstLineWidth_)), heightForLines(1)};
}

// A zero minimum width lets a layout squeeze the label, which then elides.
QSize ElidedLabel::minimumSizeHint() const { return {0, heightForLines(1)}; }

int ElidedLabel::heightForWidth(int width) const {
  if (maxLines_ == 1) return heightForLines(1);
  return heightForLines(std::max<int>(1, static_cast<int>(linesForWidth(width).size())));
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  const QStringList lines = linesForWidth(width());
  const QFontMetricsF metrics(font());
  const qreal advance = lineAdvance();
  const qreal total = heightForLines(std::max<int>(1, static_cast<int>(lines.size())));
  qreal top = 0;
  if (alignment_ & Qt::AlignVCenter)
    top = (height() - total) / 2;
  else if (alignment_ & Qt::AlignBottom)
    top = height() - total;
  for (int i = 0; i < lines.size(); ++i) {
    // Centres the font's height within the advance: 24 px of advance and 18 px of font leave 3 px
    // above. This is negative when the factor packs lines tighter than the font.
    const qreal lineTop = top + i * advance + (advance - metrics.height()) / 2;
    qreal x = 0;
    if (alignment_ & Qt::AlignHCenter)
      x = (width() - metrics.horizontalAdvance(lines[i])) / 2;
    else if (alignment_ & Qt::AlignRight)
      x = width() - metrics.horizontalAdvance(lines[i]);
    // drawText at a point expects the baseline, hence the added ascent.
    painter.drawText(QPointF(x, lineTop + metrics.ascent()), lines[i]);
  }
}

void ElidedLabel::changeEvent(QEvent* event) {
  // Old measurements no longer hold for a new font, and a style change is treated the same way.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) dropLaidOutLines();
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace corvel
