/*
 * Builds one row at construction: the icon and the action tile keep their own widths, while the
 * message takes the rest and wraps. The widget itself paints only the tint behind them, and the
 * callback is handed over to the tile.
 */
#include "app/ui/states/stale_data_banner.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvel {

namespace {

// Shared by the message and the action label, so both use textColor and differ only in font.
// fromRgba reads the alpha byte of the constant, which fromRgb would ignore.
QLabel* bannerText(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new PlainLabel(text, parent);
  label->setFont(font);
  label->setColor(QColor::fromRgba(StaleDataBanner::textColor));
  return label;
}

}  // namespace

StaleDataBanner::StaleDataBanner(const QString& message, std::function<void()> action, const QString& actionLabel,
                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("stale-banner"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(0);
  row->addWidget(new IconView(QStringLiteral("warning"), 14, QColor::fromRgba(textColor), this), 0, Qt::AlignVCenter);
  row->addSpacing(8);
  message_ = bannerText(message, appFont(12, 500), this);
  message_->setObjectName(QStringLiteral("stale-banner-message"));
  message_->setWordWrap(true);
  row->addWidget(message_, 1, Qt::AlignVCenter);

  action_ = new PressableInkTile(this);
  action_->setObjectName(QStringLiteral("stale-banner-action"));
  action_->setMouseCursor(Qt::PointingHandCursor);
  action_->setSemanticLabel(actionLabel);
  auto* label = bannerText(actionLabel, appFont(12, 700), nullptr);
  // The padding belongs to the tile's content rather than to the row, so it enlarges the area that
  // can be pressed.
  label->setContentsMargins(8, 4, 8, 4);
  action_->setContent(label);
  action_->setOnPressed(std::move(action));
  row->addWidget(action_, 0, Qt::AlignVCenter);
}

void StaleDataBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // At 12% opacity the background behind the banner shows through.
  p.fillRect(rect(), withOpacity(palette::warning, 0.12));
}

}  // namespace corvel
