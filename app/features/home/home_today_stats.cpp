/*
 * Shows three figures side by side in a painted card and keeps them current. HomeTodayStats owns
 * the consumer, and its updateView is the one place that reads the providers, turns their values
 * into text and pushes the text into the tiles, which know nothing of providers. It runs once at
 * construction, again when the consumer reports a change, and on a locale change.
 */
#include "app/features/home/home_today_stats.h"

#include "app/core/format/number_format.h"
#include "app/features/home/home_colors.h"
#include "app/features/home/home_format.h"
#include "app/features/home/home_providers.h"
#include "app/features/home/home_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/shrink_to_fit_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

// ---- HomeStatTile ---------------------------------------------------------------------------

HomeStatTile::HomeStatTile(const QString& value, const QString& label, bool starred, QWidget* parent)
    : QWidget(parent) {
  auto* column = makeColumn(this, 2);
  auto* valueRow = new QHBoxLayout;
  valueRow->setContentsMargins(0, 0, 0, 0);
  valueRow->setSpacing(4);
  // This stretch and the one after the star keep value and star centred together as one group.
  valueRow->addStretch(1);
  value_ = new ShrinkToFitLabel({}, this);
  value_->setObjectName(QStringLiteral("home-stat-value"));
  value_->setFont(appFont(22, 800));
  value_->setColor(QColor::fromRgb(homeColors.ink));
  value_->setAlignment(Qt::AlignCenter);
  // Line height 1.15 of the 22 px type.
  value_->setMinimumHeight(qRound(22 * 1.15));
  valueRow->addWidget(value_, 0, Qt::AlignVCenter);
  star_ = new IconView(QStringLiteral("star_outline"), 15, QColor::fromRgb(homeColors.star), this);
  star_->setObjectName(QStringLiteral("home-stat-star"));
  valueRow->addWidget(star_, 0, Qt::AlignVCenter);
  valueRow->addStretch(1);
  column->addLayout(valueRow);
  label_ = new ElidedLabel({}, this);
  label_->setObjectName(QStringLiteral("home-stat-label"));
  label_->setFont(appFont(12));
  label_->setColor(QColor::fromRgb(homeColors.muted));
  label_->setAlignment(Qt::AlignCenter);
  column->addWidget(label_);
  // The labels were built empty, so the constructor fills them through the same setters that later
  // updates use.
  setValue(value, starred);
  setLabel(label);
}

void HomeStatTile::setValue(const QString& value, bool starred) {
  value_->setText(value);
  // A hidden widget takes no room in the layout, so without its star the value is centred alone.
  star_->setVisible(starred);
}

void HomeStatTile::setLabel(const QString& label) { label_->setText(label); }

QString HomeStatTile::value() const { return value_->text(); }

QString HomeStatTile::label() const { return label_->text(); }

// Asks isHidden and not isVisible, which would be false for a starred tile as long as the card
// itself is not on screen.
bool HomeStatTile::isStarred() const { return !star_->isHidden(); }

// ---- HomeStatDivider ------------------------------------------------------------------------

HomeStatDivider::HomeStatDivider(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("home-stat-divider"));
  setFixedWidth(1);
  setMinimumHeight(lineHeight);
}

void HomeStatDivider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The widget may be stretched taller than the line: at a height of 60 the line starts at y = 9
  // and ends at 51.
  p.fillRect(QRect(0, (height() - lineHeight) / 2, 1, lineHeight), QColor::fromRgb(homeColors.line));
}

// ---- HomeTodayStats -------------------------------------------------------------------------

HomeTodayStats::HomeTodayStats(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("home-today-stats"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 16, 0, 16);
  row->setSpacing(0);
  orders_ = new HomeStatTile({}, {}, false, this);
  orders_->setObjectName(QStringLiteral("home-stat-orders"));
  worked_ = new HomeStatTile({}, {}, false, this);
  worked_->setObjectName(QStringLiteral("home-stat-worked"));
  rating_ = new HomeStatTile({}, {}, false, this);
  rating_->setObjectName(QStringLiteral("home-stat-rating"));
  // Equal stretch factors share the width left by the two fixed 1 px dividers among the tiles.
  row->addWidget(orders_, 1);
  row->addWidget(new HomeStatDivider(this));
  row->addWidget(worked_, 1);
  row->addWidget(new HomeStatDivider(this));
  row->addWidget(rating_, 1);
  // The first watch happens here, once the tiles exist, because updateView writes to all three.
  updateView();
}

void HomeTodayStats::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const QString none = QString::fromUtf8(home_texts::noValue);

  const auto orders = consumer_.watch(homeOrdersTodayProvider);
  // An empty list is still data and shows 0; the dash is left for a source without data.
  orders_->setValue(orders.isData() ? QString::number(orders.value().size()) : none, false);
  orders_->setLabel(l10n.text(home_texts::ordersHandled));

  worked_->setValue(workedTimeText(l10n, consumer_.watch(homeMinutesWorkedProvider)), false);
  worked_->setLabel(l10n.text(home_texts::worked));

  const auto score = consumer_.watch(averageReviewScoreProvider);
  // The score can be missing in two ways, no data yet or data without a score. Both give the dash
  // and no star, and the value is read only when neither applies.
  const bool rated = score.isData() && score.value().has_value();
  rating_->setValue(rated ? formatOneDecimal(this, *score.value()) : none, rated);
  rating_->setLabel(l10n.text(home_texts::rating));
}

void HomeTodayStats::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Labels and number formats both depend on the locale, so the whole view is rebuilt.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void HomeTodayStats::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintHomeCard(p, QRectF(rect()), QColor::fromRgb(homeColors.card), cornerRadius);
}

}  // namespace corvel
