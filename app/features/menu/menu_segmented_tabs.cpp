/*
 * Draws a row of exclusive, checkable segments and reports clicks on them. The button group uses
 * each segment's position as its id, so the id is at once the index passed to onSelect_ and the
 * one setSelectedIndex takes. A segment may be laid out narrower than its text, and painting then
 * picks a smaller font. Clicks are reported but selections made in code are not, so an owner can
 * set the selection from its own callback without a loop.
 */
#include "app/features/menu/menu_segmented_tabs.h"

#include "app/ui/app_fonts.h"
#include "app/ui/palette.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>

namespace corvel {
namespace {

constexpr int segmentTextPadding = 10;
constexpr qreal segmentFontSize = 13.5;
constexpr qreal segmentMinFontSize = 9;

// The font that fits the label into the width: the segment's font, smaller step by step.
QFont segmentFontFor(const QString& text, QFont font, int width) {
  // Steps by half from 13.5 down to 9 and rounds to whole pixels, so 13 and 12.5 both measure as
  // 13 pixels. At 9 it stops even when the text is still too wide.
  qreal size = segmentFontSize;
  font.setPixelSize(qRound(size));
  while (size > segmentMinFontSize && QFontMetricsF(font).horizontalAdvance(text) > width) {
    size -= 0.5;
    font.setPixelSize(qRound(size));
  }
  return font;
}

}  // namespace

MenuSegment::MenuSegment(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  // A mouse click does not take the focus, so the ring drawn in paintEvent follows the keyboard.
  setFocusPolicy(Qt::TabFocus);
  setFont(appFont(segmentFontSize, 600));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MenuSegment::sizeHint() const {
  return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * segmentTextPadding, segmentHeight};
}

// Leaves out the text's width, so that a layout may squeeze the segment to 20 pixels and let the
// font shrink.
QSize MenuSegment::minimumSizeHint() const { return {2 * segmentTextPadding, segmentHeight}; }

void MenuSegment::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void MenuSegment::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void MenuSegment::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in, the one-pixel outline falls on whole pixels and stays inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (isChecked()) {
    p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
    p.setBrush(QColor::fromRgb(palette::surface));
    p.drawRoundedRect(box, 9, 9);
  } else if (hovered_) {
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(palette::surface, 0.5));
    p.drawRoundedRect(box, 9, 9);
  }
  if (hasFocus()) {
    p.setPen(QPen(QColor::fromRgb(palette::accent), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 9, 9);
  }
  QFont font = segmentFontFor(text(), this->font(), width() - 2 * segmentTextPadding);
  font.setWeight(isChecked() ? QFont::Bold : QFont::DemiBold);
  p.setFont(font);
  p.setPen(QColor::fromRgb(isChecked() ? palette::accentStrong : palette::mutedText));
  p.drawText(rect().adjusted(segmentTextPadding, 0, -segmentTextPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
             text());
}

MenuSegmentedTabs::MenuSegmentedTabs(const QStringList& labels, int selected, OnSelect onSelect, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), onSelect_(std::move(onSelect)) {
  setObjectName(QStringLiteral("menu-tabs"));
  group_->setExclusive(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(trackPadding, trackPadding, trackPadding, trackPadding);
  row->setSpacing(2);
  for (int i = 0; i < labels.size(); ++i) {
    auto* segment = new MenuSegment(labels[i], this);
    segment->setObjectName(QStringLiteral("menu-tab-") + QString::number(i));
    group_->addButton(segment, i);
    row->addWidget(segment, 1);
    segments_.append(segment);
  }
  setSelectedIndex(selected);
  // idClicked comes from clicks, also on the segment already selected; setChecked does not raise
  // it.
  connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
    if (onSelect_) onSelect_(index);
  });
}

int MenuSegmentedTabs::selectedIndex() const { return group_->checkedId(); }

void MenuSegmentedTabs::setSelectedIndex(int index) {
  // An index without a segment finds no button and leaves the selection as it is.
  if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}

void MenuSegmentedTabs::setLabels(const QStringList& labels) {
  // Extra labels are dropped, and segments beyond the end of the list keep their old text.
  for (int i = 0; i < segments_.size() && i < labels.size(); ++i) {
    segments_[i]->setText(labels[i]);
    segments_[i]->setAccessibleName(labels[i]);
  }
}

void MenuSegmentedTabs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(palette::surfaceMuted));
  p.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace corvel
