/*
 * Paints the rounded frames of cards, lays tags out as wrapping chips, and shows one dish rating
 * through a content widget that is replaced whole instead of edited. The constructor and setFields
 * store the fields first, because rebuild reads only fields_. The card's own layout outlives each
 * rebuild and holds one content widget at a time, while the frame is painted by the card itself,
 * underneath that content.
 */
#include "app/features/performance/dish_rating_card.h"

#include "app/features/performance/dish_tags.h"
#include "app/features/performance/review_time_text.h"
#include "app/features/performance/star_row.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

void paintCardFrame(QWidget* view, qreal radius, QRgb border, qreal borderWidth, QRgb fill) {
  QPainter p(view);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(border), borderWidth));
  p.setBrush(QColor::fromRgb(fill));
  // A pen's line is centred on its path, so the path moves in by half the line to keep the whole
  // border within the widget. With a width of 1 the inset is 0.5, and a view of 100 by 40 gets a
  // path of 99 by 39.
  const qreal inset = borderWidth / 2;
  p.drawRoundedRect(QRectF(view->rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

QWidget* makeChipWrap(const QList<std::pair<QString, ChipTone>>& chips, QWidget* parent) {
  auto* wrap = new QWidget(parent);
  wrap->setObjectName(QStringLiteral("tag-chips"));
  auto* flow = new FlowLayout(wrap, 8, 8);
  for (const auto& [label, tone] : chips) flow->addWidget(new StatusChip(label, tone, {}, true, wrap));
  return wrap;
}

FeedbackCard::FeedbackCard(const QString& key, QWidget* parent) : QWidget(parent) {
  setObjectName(key);
  makeColumn(this, 0, DishRatingCard::padding);
}

// The old rows die with their parent widget, so a subclass must not use pointers to them after
// this call. On the first call content_ is null and the delete does nothing.
QVBoxLayout* FeedbackCard::freshContent() {
  delete content_;
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  return makeColumn(content_, 10);
}

void FeedbackCard::paintEvent(QPaintEvent*) {
  paintCardFrame(this, DishRatingCard::cornerRadius, palette::outline, 1, palette::surface);
}

DishRatingCard::DishRatingCard(Fields fields, const QString& key, QWidget* parent)
    : QWidget(parent), fields_(std::move(fields)) {
  setObjectName(key.isEmpty() ? QStringLiteral("dish-rating-card") : key);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  rebuild();
}

void DishRatingCard::setFields(Fields fields) {
  // Equal fields keep the widgets already shown, so repeated updates with the same rating cost no
  // rebuild.
  if (fields == fields_) return;
  fields_ = std::move(fields);
  rebuild();
}

void DishRatingCard::rebuild() {
  // Deleted at once, not later, so the layout never holds the old and the new content together.
  delete content_;
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  const AppLocalizations& l10n = l10nOf(this);
  auto* column = makeColumn(content_);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(8);
  auto* name = new ElidedLabel(fields_.itemName, content_);
  name->setObjectName(QStringLiteral("dish-rating-name"));
  name->setFont(appFont(15, 700));
  name->setColor(QColor::fromRgb(palette::text));
  // The name alone stretches, so the stars keep their width and a long name gives way.
  top->addWidget(name, 1);
  top->addWidget(new StarRow(double(fields_.score), starSize, content_), 0, Qt::AlignVCenter);
  column->addLayout(top);

  // Each optional part brings its own gap above it, so a missing time, comment or tag list leaves
  // no blank space.
  if (fields_.createdAt) {
    column->addSpacing(4);
    auto* time = new PlainLabel(reviewTimeText(l10n, *fields_.createdAt, deviceClockOf(this)), appFont(12),
                                palette::mutedText, content_);
    time->setObjectName(QStringLiteral("dish-rating-time"));
    column->addWidget(time);
  }
  if (!fields_.comment.isEmpty()) {
    column->addSpacing(10);
    auto* comment = new PlainLabel(fields_.comment, appFont(14, 400), palette::text, content_);
    comment->setObjectName(QStringLiteral("dish-rating-comment"));
    column->addWidget(comment);
  }
  if (!fields_.tags.isEmpty()) {
    column->addSpacing(10);
    QList<std::pair<QString, ChipTone>> chips;
    // A code outside the tag table still gets a neutral chip, and two such codes give two chips
    // with the same label.
    for (const QString& tag : fields_.tags) chips.push_back({dishTagLabel(l10n, tag), dishTagTone(tag)});
    column->addWidget(makeChipWrap(chips, content_));
  }
}

void DishRatingCard::paintEvent(QPaintEvent*) { paintCardFrame(this, cornerRadius, borderColor, 1, palette::surface); }

void DishRatingCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The time and the tag labels are fixed texts once built, so a new locale needs new content.
  if (event->type() == QEvent::LocaleChange) rebuild();
}

}  // namespace corvel
