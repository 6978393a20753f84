/*
 * Shows one performance result as a score, a title, a rank chip and a note on a painted gradient.
 * The constructor only lays out empty labels; setResult fills them and may be called again with
 * another result. It also decides whether the rank chip is shown, and the chip itself does not
 * check the numbers it is given.
 */
#include "app/features/performance/overall_score_card.h"

#include "app/core/format/number_format.h"
#include "app/features/performance/performance_texts.h"
#include "app/features/performance/scorecard_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/surface_card.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

RankChip::RankChip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rank-chip"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  label_ = new PlainLabel({}, appFont(12, 700), palette::onAccent, this);
  label_->setWordWrap(false);
  row->addWidget(label_);
  // Keeps the chip at the size its text asks for, so the layout does not stretch the pill.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RankChip::setRank(qint64 rank, qint64 total) {
  using namespace performance_texts;
  const AppLocalizations& l10n = l10nOf(this);
  label_->setText(QStringLiteral("Top %1/%2").arg(rank).arg(total));
  // The short text leaves the meaning of the two numbers open, so the full sentence goes to the
  // tooltip and, as the same text, to screen readers.
  setToolTip(l10n.text(rankedPrefix) + QString::number(rank) + l10n.text(rankedOf) + QString::number(total) +
             l10n.text(rankedSuffix));
  setAccessibleName(toolTip());
}

QString RankChip::text() const { return label_->text(); }

void RankChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The fill is only 18% opaque, so the gradient of the card behind shows through.
  p.setBrush(withOpacity(palette::onAccent, 0.18));
  // A radius of half the height makes the ends full half circles: a chip 24 high gets a radius of
  // 12.
  p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

OverallScoreCard::OverallScoreCard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("overall-score-card"));
  auto* column = makeColumn(this, 10, 20);
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  title_ = new PlainLabel({}, appFont(15, 600), palette::accentTint, this);
  title_->setObjectName(QStringLiteral("overall-score-title"));
  top->addWidget(title_, 1);
  rank_ = new RankChip(this);
  top->addWidget(rank_, 0, Qt::AlignTop);
  column->addLayout(top);
  auto* scoreRow = new QHBoxLayout;
  scoreRow->setSpacing(8);
  score_ = new PlainLabel({}, appFont(40, 800), palette::onAccent, this);
  score_->setObjectName(QStringLiteral("overall-score"));
  score_->setWordWrap(false);
  scoreRow->addWidget(score_);
  scoreRow->addWidget(new IconView(QStringLiteral("star"), 30, QColor::fromRgb(palette::warning), this), 0,
                      Qt::AlignVCenter);
  scoreRow->addStretch(1);
  column->addLayout(scoreRow);
  note_ = new PlainLabel({}, appFont(13), palette::accentTint, this);
  note_->setObjectName(QStringLiteral("overall-score-note"));
  column->addWidget(note_);
}

void OverallScoreCard::setResult(const PerformanceResult& result) {
  using namespace performance_texts;
  const AppLocalizations& l10n = l10nOf(this);
  title_->setText(overallScoreTitle(l10n, result));
  // A rank or total of 0 means there is nothing to show: 1 of 12 gives "Top 1/12", while 0 of 12
  // hides the chip. A hidden chip keeps its earlier text, which is replaced before it is shown
  // with another rank.
  const bool ranked = result.rank > 0 && result.total > 0;
  rank_->setVisible(ranked);
  if (ranked) rank_->setRank(result.rank, result.total);
  score_->setText(formatOneDecimal(this, result.overall));
  // The time is turned into local time before the day is taken, since the date can differ: 18:30
  // UTC on 3 May reads "04/05" at UTC+7. Without a publishing time the note leaves out the date.
  note_->setText(result.publishedAt
                     ? l10n.text(autoPublished) + result.publishedAt->toLocalTime().toString(QStringLiteral("dd/MM")) +
                           l10n.text(publishedFinal)
                     : l10n.text(scoreFinal));
}

QString OverallScoreCard::titleText() const { return title_->text(); }
QString OverallScoreCard::scoreText() const { return score_->text(); }
QString OverallScoreCard::noteText() const { return note_->text(); }

void OverallScoreCard::paintEvent(QPaintEvent*) { paintGradientCard(this, palette::backdropGradient, 20); }

}  // namespace corvel
