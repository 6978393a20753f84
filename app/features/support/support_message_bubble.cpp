/*
 * Shows one message in one of three looks: a notice over the full width, the team's line on the
 * left with its sender, or the user's own line on the right without one. setMessage() stores the
 * message, restyle() derives texts, colours and alignment from it and ends in fitBox(), which
 * sizes the inner box; paintEvent() draws the shape around that box. A bubble can be given another
 * message, so restyle() sets each property for every look instead of relying on earlier values.
 */
#include "app/features/support/support_message_bubble.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace corvel {
namespace {

constexpr int supportBubblePadding = 12;
constexpr qreal supportBubbleRadius = 16;
constexpr qreal supportBubbleTailRadius = 4;

// A rectangle with rounded corners, the bottom corner of the side given less rounded.
QPainterPath supportBubblePath(const QRectF& box, bool tailRight) {
  // With tailRight the bottom left radius is 16 and the bottom right 4; otherwise they swap.
  const qreal bl = tailRight ? supportBubbleRadius : supportBubbleTailRadius;
  const qreal br = tailRight ? supportBubbleTailRadius : supportBubbleRadius;
  const qreal r = supportBubbleRadius;
  QPainterPath path;
  path.moveTo(box.left() + r, box.top());
  path.lineTo(box.right() - r, box.top());
  // Qt counts arc angles counterclockwise from three o'clock, so 90 with a sweep of −90 runs from
  // the top to the right. The outline goes clockwise, each arc starting where the line before it
  // ends.
  path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(box.right(), box.bottom() - br);
  path.arcTo(QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(box.left() + bl, box.bottom());
  path.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(box.left(), box.top() + r);
  path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
  path.closeSubpath();
  return path;
}

int supportWidestLine(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  int widest = 0;
  // Each line is measured by itself, since the box needs the width of the longest line and not of
  // the whole text: "ok\nthank you" gives the width of "thank you".
  for (const QString& line : label->text().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

}  // namespace

SupportMessageBubble::SupportMessageBubble(QWidget* parent)
    : QWidget(parent),
      box_(new QWidget(this)),
      noticeIcon_(new IconView(QStringLiteral("campaign"), 18, toneTextColor(ChipTone::warning), box_)),
      sender_(new PlainLabel(QString(), appFont(12, 700), palette::accentStrong, box_)),
      time_(new PlainLabel(QString(), appFont(11, 500), palette::mutedText, box_)),
      noticeTime_(new PlainLabel(QString(), appFont(11, 500), palette::mutedText, box_)),
      body_(new PlainLabel(QString(), appFont(14, 500), palette::text, box_)) {
  body_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body_->setObjectName(QStringLiteral("support-message-body"));
  sender_->setObjectName(QStringLiteral("support-message-sender"));
  time_->setObjectName(QStringLiteral("support-message-time"));
  sender_->setWordWrap(false);
  time_->setWordWrap(false);
  noticeTime_->setWordWrap(false);

  auto* noticeRow = new QHBoxLayout;
  noticeRow->setContentsMargins(0, 0, 0, 0);
  noticeRow->setSpacing(6);
  noticeRow->addWidget(noticeIcon_);
  noticeRow->addWidget(sender_);
  noticeRow->addStretch(1);
  noticeRow->addWidget(noticeTime_);

  QVBoxLayout* column = makeColumn(box_, 4, supportBubblePadding);
  column->addLayout(noticeRow);
  column->addWidget(body_);
  column->addWidget(time_);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(box_);
}

void SupportMessageBubble::setMessage(const SupportMessage& message, const QString& timeText) {
  // Compared before message_ is overwritten. The painted colours and shape depend on these two
  // flags, so a change of either asks for a repaint.
  const bool restyled = message.isNotice != message_.isNotice || message.fromPlatform != message_.fromPlatform;
  message_ = message;
  timeText_ = timeText;
  restyle();
  if (restyled) update();
}

void SupportMessageBubble::restyle() {
  const AppLocalizations& texts = l10nOf(this);
  const bool notice = message_.isNotice;
  // A notice is never treated as the user's own, even when fromPlatform is false.
  const bool own = !notice && !message_.fromPlatform;
  noticeIcon_->setVisible(notice);
  noticeTime_->setVisible(notice);
  time_->setVisible(!notice);
  if (notice) {
    sender_->setText(texts.text(support_texts::announcement));
    sender_->setColor(toneTextColor(ChipTone::warning));
  } else {
    const QString name =
        message_.senderName.isEmpty() ? texts.text(support_texts::defaultSender) : message_.senderName;
    sender_->setText(name);
    sender_->setColor(QColor::fromRgba(palette::accentStrong));
  }
  sender_->setVisible(notice || !own);
  noticeTime_->setText(timeText_);
  time_->setText(timeText_);
  body_->setText(message_.body);
  body_->setColor(QColor::fromRgba(own ? palette::onAccent : palette::text));
  time_->setColor(own ? withOpacity(palette::onAccent, 0.8) : QColor::fromRgba(palette::mutedText));
  time_->setAlignment(own ? Qt::AlignRight : Qt::AlignLeft);
  // The sender label is hidden on the user's own messages, so "you" takes its place for screen
  // readers.
  setAccessibleName(own ? texts.text(support_texts::you) : sender_->text());
  body_->setAccessibleName(message_.body);
  // The cast holds because the constructor installs a QHBoxLayout on this widget; another layout
  // type there would break it.
  auto* row = static_cast<QHBoxLayout*>(layout());
  // An empty alignment lets a notice's box fill the row; left or right keeps a chat box at its
  // side.
  row->setAlignment(box_, notice ? Qt::Alignment() : (own ? Qt::AlignRight : Qt::AlignLeft));
  fitBox();
}

void SupportMessageBubble::fitBox() {
  if (message_.isNotice) {
    // Undoes the fixed width an earlier chat message may have left, as setFixedWidth() sets both
    // the minimum and the maximum.
    box_->setMinimumWidth(0);
    box_->setMaximumWidth(QWIDGETSIZE_MAX);
    return;
  }
  const int widest = static_cast<int>(screenWidth(this) * widthShare);
  const int most = std::max(0, std::min(widest, width()));
  // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
  // the bubble is not yet on screen, and the sender's name would then be left out of the width.
  const int content =
      std::max({supportWidestLine(body_), !sender_->isHidden() ? supportWidestLine(sender_) : 0, supportWidestLine(time_)});
  // A longest line of 200 px gives 200 + 24 + 2 = 226 px; if the cap is 180, the box gets 180 and
  // the body has to wrap.
  box_->setFixedWidth(std::min(most, content + 2 * supportBubblePadding + 2));
}

void SupportMessageBubble::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The cap depends on the bubble's own width, so the box is fitted again after each resize.
  fitBox();
}

void SupportMessageBubble::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) restyle();
}

void SupportMessageBubble::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(box_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (message_.isNotice) {
    p.setPen(QPen(withOpacity(toneBaseColor(ChipTone::warning), 0.35), 1));
    p.setBrush(toneTint(ChipTone::warning));
    p.drawRoundedRect(box, 12, 12);
    return;
  }
  // Notices have returned above, so the side alone decides here. The less rounded corner is at the
  // bottom right for the user's own message and at the bottom left for the team's.
  const bool own = !message_.fromPlatform;
  if (own) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(palette::accent));
  } else {
    p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
    p.setBrush(QColor::fromRgba(palette::surface));
  }
  p.drawPath(supportBubblePath(box, own));
}

}  // namespace corvel
