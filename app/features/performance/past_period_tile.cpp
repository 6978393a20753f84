/*
 * Shows a past period as a pressable row with its label, score and a chevron, over a frame that
 * follows the hover state. The constructor builds the row and then goes through setResult, the
 * same path that later gives the tile another period. The base class tracks presses and
 * interaction states, and this code only reacts to them.
 */
#include "app/features/performance/past_period_tile.h"

#include "app/core/format/number_format.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/scorecard_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>

namespace corvel {

PastPeriodTile::PastPeriodTile(const PerformanceResult& result, std::function<void()> onChoose, QWidget* parent)
    : PressableInkTile(parent) {
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(16, 14, 12, 14);
  row->setSpacing(6);
  label_ = new ElidedLabel({}, inner);
  label_->setObjectName(QStringLiteral("past-period-label"));
  label_->setFont(appFont(15, 600));
  label_->setColor(QColor::fromRgb(palette::text));
  row->addWidget(label_, 1);
  score_ = new PlainLabel({}, appFont(15, 700), palette::text, inner);
  score_->setObjectName(QStringLiteral("past-period-score"));
  score_->setWordWrap(false);
  row->addWidget(score_);
  row->addWidget(new IconView(QStringLiteral("star"), 16, QColor::fromRgb(palette::warning), inner));
  row->addSpacing(6);
  row->addWidget(new IconView(QStringLiteral("chevron_right"), 20, QColor::fromRgb(palette::mutedText), inner));
  setContent(inner);
  setMouseCursor(Qt::PointingHandCursor);
  // Comes after the labels exist, because setResult writes to both.
  setResult(result, std::move(onChoose));
}

// Replaces the texts, the spoken label and the press callback together, so a reused tile does not
// show one period and open another.
void PastPeriodTile::setResult(const PerformanceResult& result, std::function<void()> onChoose) {
  label_->setText(pastPeriodLabel(l10nOf(this), result));
  score_->setText(formatOneDecimal(this, result.overall));
  // Read back from the labels, so the spoken text matches the visible one, as in "label, 4.5".
  setSemanticLabel(label_->text() + QStringLiteral(", ") + score_->text());
  setOnPressed(std::move(onChoose));
}

QString PastPeriodTile::labelText() const { return label_->text(); }
QString PastPeriodTile::scoreText() const { return score_->text(); }

void PastPeriodTile::paintEvent(QPaintEvent*) {
  const bool hovered = states().testFlag(InteractionState::hovered);
  paintCardFrame(this, 16, palette::outline, 1, hovered ? palette::surfaceMuted : palette::surface);
}

// The fill depends on the hover state, so a change of state needs a repaint.
void PastPeriodTile::onStatesChanged(InteractionStates) { update(); }

}  // namespace corvel
