/*
 * Shows one metric as a label, a score, a bar and a detail text, and paints the bar and the card
 * frame itself. The constructor only lays out empty widgets and then calls setMetric, which fills
 * them; a later metric goes through the same method, so it must set every property that depends on
 * the metric and not rely on what was there before.
 */
#include "app/features/performance/criterion_tile.h"

#include "app/core/format/number_format.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/performance_texts.h"
#include "app/features/performance/scorecard_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

ScoreBar::ScoreBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("score-bar"));
  setFixedHeight(barHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// An equal fraction returns early and costs no repaint. The value is stored as given, without
// clamping.
void ScoreBar::setFraction(double fraction) {
  if (fraction == fraction_) return;
  fraction_ = fraction;
  update();
}

void ScoreBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Half the height rounds both ends fully: 3 px for the 6 px bar.
  const qreal radius = barHeight / 2.0;
  p.setBrush(QColor::fromRgb(palette::surfaceMuted));
  p.drawRoundedRect(QRectF(rect()), radius, radius);
  // With nothing to fill, the empty track stays as the whole picture.
  if (fraction_ <= 0) return;
  p.setBrush(QColor::fromRgb(palette::accent));
  // The fill is a share of the current width, so it follows a resize: 0.25 of a 200 px bar is 50
  // px.
  p.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), radius, radius);
}

CriterionTile::CriterionTile(const PerformanceMetric& metric, QWidget* parent) : QWidget(parent) {
  auto* column = makeColumn(this, 10, 16);
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  label_ = new PlainLabel({}, appFont(14, 600), palette::text, this);
  label_->setObjectName(QStringLiteral("criterion-label"));
  top->addWidget(label_, 1);
  value_ = new PlainLabel({}, appFont(15, 700), palette::text, this);
  value_->setObjectName(QStringLiteral("criterion-value"));
  value_->setWordWrap(false);
  top->addWidget(value_, 0, Qt::AlignTop);
  column->addLayout(top);
  bar_ = new ScoreBar(this);
  column->addWidget(bar_);
  detail_ = new ElidedLabel({}, this);
  detail_->setObjectName(QStringLiteral("criterion-detail"));
  detail_->setFont(appFont(13));
  detail_->setColor(QColor::fromRgb(palette::mutedText));
  column->addWidget(detail_);
  // Takes the spare height when the tile is stretched, which keeps the rows together at the top.
  column->addStretch(1);
  setMetric(metric);
}

void CriterionTile::setMetric(const PerformanceMetric& metric) {
  const AppLocalizations& l10n = l10nOf(this);
  label_->setText(performanceCriterionLabel(l10n, metric.key));
  value_->setText(metric.available ? formatOneDecimal(this, metric.score)
                                   : l10n.text(performance_texts::notEnoughData));
  value_->setColor(QColor::fromRgb(metric.available ? palette::text : palette::mutedText));
  // Colour and font are set in both cases, because a reused tile may switch between a score and
  // the smaller, muted text for missing data.
  value_->setFont(metric.available ? appFont(15, 700) : appFont(13, 600));
  bar_->setFraction(scoreBarFraction(metric));
  detail_->setText(metric.detail);
  detail_->setVisible(metric.available && !metric.detail.isEmpty());
}

QString CriterionTile::labelText() const { return label_->text(); }
QString CriterionTile::valueText() const { return value_->text(); }

void CriterionTile::paintEvent(QPaintEvent*) { paintCardFrame(this, 20, palette::outline, 1, palette::surface); }

}  // namespace corvel
