/*
 * Draws a pressable pill of fixed height whose width follows its text up to a limit.
 * setRangeText() updates the visible text and the semantic label together, then has the layout ask
 * for sizeHint() again.
 */
#include "app/features/orders/history_range_button.h"

#include "app/features/orders/order_history_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/shrink_to_fit_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

HistoryRangeButton::HistoryRangeButton(QWidget* parent) : PressableInkTile(parent) {
  setObjectName(QStringLiteral("history-range-button"));
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget(this);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(12, 0, 14, 0);
  row->setSpacing(6);
  row->addWidget(new IconView(QStringLiteral("calendar_today"), 16, QColor::fromRgb(palette::accent), content));
  text_ = new ShrinkToFitLabel({}, content);
  text_->setObjectName(QStringLiteral("history-range-text"));
  text_->setFont(appFont(13, 600));
  text_->setColor(QColor::fromRgb(palette::text));
  row->addWidget(text_, 1);
  setContent(content);
  setFixedHeight(height);
  setMaximumWidth(maxWidth);
  setToolTip(l10nOf(this).text(order_history_texts::pickDate));
}

void HistoryRangeButton::setRangeText(const QString& text) {
  text_->setText(text);
  setSemanticLabel(l10nOf(this).text(order_history_texts::pickDate) + QStringLiteral(" · ") + text);
  // The hint depends on the text, and a parent layout may go on using the old one until told.
  updateGeometry();
}

QString HistoryRangeButton::rangeText() const { return text_->text(); }

QSize HistoryRangeButton::sizeHint() const {
  // Adds up the constructor's row: margin 12, icon 16, spacing 6, text, margin 14. These must
  // change together. A text 80 wide asks for 128; one 150 wide would need 198 and gets 180.
  return {qMin(maxWidth, 12 + 16 + 6 + text_->sizeHint().width() + 14), height};
}

void HistoryRangeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hovered = states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::accentTint : palette::surface));
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Half the height makes the ends semicircles: 36 less the inset is 35, so the radius is 17.5.
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

}  // namespace corvel
