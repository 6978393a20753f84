/*
 * Builds the scorecard page once and afterwards only refreshes it. A change of the provider, a
 * resize or a tap on another month all end in updateView, which lets the page stack handle the
 * states that have no list to show and passes a loaded list to showResults. That method picks the
 * scorecard from chosenId_, sets the layout for the current width, and fills the chip, the overall
 * card and the two keyed lists. The month tiles write chosenId_ and ask for another update, so the
 * shown month has one source.
 */
#include "app/features/performance/performance_screen.h"

#include "app/features/performance/criterion_tile.h"
#include "app/features/performance/overall_score_card.h"
#include "app/features/performance/past_period_tile.h"
#include "app/features/performance/performance_providers.h"
#include "app/features/performance/performance_texts.h"
#include "app/features/performance/review_time_text.h"
#include "app/features/performance/scorecard_format.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/screen_header.h"

#include <QBoxLayout>
#include <QSet>
#include <algorithm>

namespace corvel {
namespace {

// Keys of one list of items whose own keys may repeat: a repeat gets its position added.
QStringList scorecardUniqueKeys(const QStringList& keys) {
  QStringList unique;
  QSet<QString> seen;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    QString key = keys[i];
    // The suffix is the position in the list, not a count of repeats: a, b, a becomes a, b, a~2.
    // The first of equal keys stays plain.
    if (seen.contains(key)) key += QLatin1Char('~') + QString::number(i);
    seen.insert(key);
    unique.append(key);
  }
  return unique;
}

}  // namespace

PerformanceScreen::PerformanceScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("performance-screen"));
  using namespace performance_texts;
  const AppLocalizations& l10n = l10nOf(this);
  // The page stack keeps the loader below, so it captures a QPointer, which turns null when the
  // screen is destroyed, instead of a bare this.
  QPointer<QWidget> self(this);
  page_ = new PageStateStack([self] { return awaitProviderOf(self, performanceResultsProvider); }, this);
  makeColumn(this)->addWidget(page_);
  QWidget* content = page_->content();
  column_ = makeColumn(content, 0);

  auto* heading = new QWidget(content);
  auto* headingRow = new QHBoxLayout(heading);
  headingRow->setContentsMargins(0, 0, 0, 0);
  headingRow->setSpacing(12);
  auto* titles = makeColumn(nullptr, 4);
  title_ = new PlainLabel(l10n.text(title), appFont(24, 800), palette::text, heading);
  title_->setObjectName(QStringLiteral("performance-title"));
  subtitle_ = new PlainLabel(l10n.text(subtitle), appFont(14), palette::mutedText, heading);
  subtitle_->setObjectName(QStringLiteral("performance-subtitle"));
  titles->addWidget(title_);
  titles->addWidget(subtitle_);
  headingRow->addLayout(titles, 1);
  // Stays empty until setChip fills it; a layout of its own lets a replaced chip land in the same
  // place in the heading.
  chipSlot_ = new QHBoxLayout;
  headingRow->addLayout(chipSlot_);
  column_->addWidget(new ScreenHeader(heading, content));
  column_->addSpacing(16);

  empty_ = new QWidget(content);
  empty_->setObjectName(QStringLiteral("performance-empty"));
  auto* emptyColumn = makeColumn(empty_, 12, QMargins(16, 60, 16, 24));
  emptyColumn->addWidget(new IconView(QStringLiteral("star_border"), 56, QColor::fromRgb(palette::mutedText), empty_),
                         0, Qt::AlignHCenter);
  auto* emptyText = new PlainLabel(l10n.text(performance_texts::empty), appFont(15), palette::mutedText, empty_);
  emptyText->setObjectName(QStringLiteral("performance-empty-text"));
  emptyText->setAlignment(Qt::AlignHCenter);
  emptyColumn->addWidget(emptyText);
  column_->addWidget(empty_);

  body_ = new QWidget(content);
  bodyLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(24);
  auto* card = new QWidget(body_);
  auto* cardColumn = makeColumn(card, 12);
  overall_ = new OverallScoreCard(card);
  cardColumn->addWidget(overall_);
  criteria_ = new KeyedList(card);
  criteria_->setObjectName(QStringLiteral("criteria-grid"));
  criteria_->setSpacing(12, 12);
  cardColumn->addWidget(criteria_);
  missingNote_ = new PlainLabel(l10n.text(missingDataNote), appFont(13), palette::mutedText, card);
  missingNote_->setObjectName(QStringLiteral("criteria-missing-note"));
  cardColumn->addWidget(missingNote_);
  // Takes up the spare height when the card stands beside a taller list, so its parts stay
  // together at the top.
  cardColumn->addStretch(1);
  bodyLayout_->addWidget(card);
  side_ = new QWidget(body_);
  auto* sideColumn = makeColumn(side_, 12);
  pastTitle_ = new PlainLabel({}, appFont(17, 700), palette::text, side_);
  pastTitle_->setObjectName(QStringLiteral("past-periods-title"));
  sideColumn->addWidget(pastTitle_);
  past_ = new KeyedList(side_);
  past_->setObjectName(QStringLiteral("past-periods"));
  past_->buildOnlyInView();
  past_->setSpacing(0, 12);
  sideColumn->addWidget(past_);
  sideColumn->addStretch(1);
  bodyLayout_->addWidget(side_);
  column_->addWidget(body_);
  column_->addStretch(1);
  // Must stay last: an update reaches nearly all the widgets made above, whose pointers are not
  // set before this point.
  updateView();
}

void PerformanceScreen::updateView() {
  const platform::AsyncValue<QList<PerformanceResult>> results = consumer_.watch(performanceResultsProvider);
  // A false return ends the update, so results.value() is read only after the stack has let the
  // list through. The closure is the way back from a failed load: it invalidates the provider, so
  // that the list is fetched again.
  if (!page_->showStateOf(results, [this] { consumer_.invalidate(performanceResultsProvider); })) return;
  showResults(results.value());
  // The page is filled before it is shown, so it does not appear with the texts of an earlier
  // state.
  page_->showPage();
}

void PerformanceScreen::setChip(const QString& text) {
  // A chip is replaced, not relabelled. The same text keeps the present widget, another text drops
  // it and builds a new one, and an empty text drops it and stops at the return below.
  if (chip_ && (text.isEmpty() || chip_->label() != text)) {
    // The widget lives on until the event loop gets to it, so chip_ is cleared at once and
    // periodChip() no longer returns it.
    chip_->deleteLater();
    chip_ = nullptr;
  }
  if (text.isEmpty() || chip_) return;
  chip_ = new StatusChip(text, ChipTone::primary, {}, false, page_->content());
  chip_->setObjectName(QStringLiteral("performance-period-chip"));
  chipSlot_->addWidget(chip_, 0, Qt::AlignVCenter);
}

void PerformanceScreen::showResults(const QList<PerformanceResult>& results) {
  const AppLocalizations& l10n = l10nOf(this);
  // The screen's width decides the margins, the title size and the subtitle; the columns further
  // down go by this widget's own width, which can be smaller.
  const bool wide = screenWidth(this) >= wideFrom;
  const int side = wide ? 24 : 16;
  column_->setContentsMargins(side, wide ? 24 : 12, side, bottomBarInset(this) + 16);
  title_->setFont(appFont(wide ? 28 : 24, 800));
  subtitle_->setVisible(wide);

  const ScorecardChoice choice = chooseScorecard(results, chosenId_);
  empty_->setVisible(results.isEmpty());
  body_->setVisible(!results.isEmpty());
  // Has to come before choice.shown is used as an index, since an empty list has no element to
  // show. The lists keep their old items here, out of sight in the hidden body_.
  if (results.isEmpty()) {
    setChip({});
    return;
  }
  const PerformanceResult& shown = results[choice.shown];
  setChip(scorecardMonthLabel(l10n, shown, deviceClockOf(this).now().toLocalTime().date()));

  // With side margins of 24, a width of 700 leaves 652, enough for the row; the grid then gets
  // (652 - 24) * 3 / 5 = 376 and one column. A width of 640 leaves 592, so the parts are stacked,
  // and the grid has all 592 and two columns. The 24 taken off is the spacing of bodyLayout_, and
  // 3 / 5 matches the stretch factors 3 and 2, so these numbers must change together.
  const int contentWidth = width() - 2 * side;
  const bool row = contentWidth >= rowFrom;
  bodyLayout_->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  bodyLayout_->setStretch(0, row ? 3 : 0);
  bodyLayout_->setStretch(1, row ? 2 : 0);
  const int gridWidth = row ? (contentWidth - 24) * 3 / 5 : contentWidth;
  criteria_->setColumns(gridWidth >= twoColumnsFrom ? 2 : 1);

  overall_->setResult(shown);
  const QList<PerformanceMetric> metrics = orderedCriteria(shown.metrics);
  QStringList metricKeys;
  for (const PerformanceMetric& metric : metrics) metricKeys.append(QStringLiteral("criterion-") + metric.key);
  metricKeys = scorecardUniqueKeys(metricKeys);
  // These closures refer to locals of this method, which suits a list that uses them during the
  // call. If criteria_ were set to buildOnlyInView as past_ is, they would need copies too.
  criteria_->setItems(
      metricKeys,
      [&](int index) -> QWidget* {
        auto* tile = new CriterionTile(metrics[index], criteria_);
        tile->setObjectName(metricKeys[index]);
        return tile;
      },
      [&](QWidget* child, int index) { static_cast<CriterionTile*>(child)->setMetric(metrics[index]); });
  missingNote_->setVisible(
      std::any_of(metrics.begin(), metrics.end(), [](const PerformanceMetric& m) { return !m.available; }));

  // Side by side the list keeps its place even when empty.
  const bool anyOther = !choice.others.isEmpty();
  side_->setVisible(row || anyOther);
  pastTitle_->setVisible(anyOther);
  past_->setVisible(anyOther);
  pastTitle_->setText(l10n.text(choice.latest ? performance_texts::pastMonths : performance_texts::otherMonths));
  QStringList pastKeys;
  for (const qsizetype index : choice.others) pastKeys.append(QStringLiteral("past-period-") + results[index].id);
  pastKeys = scorecardUniqueKeys(pastKeys);
  // Kept by the list, which makes a tile when it comes into view: they hold copies.
  QList<PerformanceResult> others;
  for (const qsizetype index : choice.others) others.append(results[index]);
  const auto chooseOf = [this, others](int index) {
    // The id is copied, not the index, so a tap still names the same scorecard after a reload has
    // moved it in the list.
    const QString id = others[index].id;
    return [this, id] {
      chosenId_ = id;
      // The update is scheduled, not run here: it gives past_ new items, and the tile whose
      // handler is running is one of the old ones.
      consumer_.scheduleUpdate();
    };
  };
  past_->setItems(
      pastKeys,
      [this, others, pastKeys, chooseOf](int index) -> QWidget* {
        auto* tile = new PastPeriodTile(others[index], chooseOf(index), past_);
        tile->setObjectName(pastKeys[index]);
        return tile;
      },
      [others, chooseOf](QWidget* child, int index) {
        // A reused tile gets a new handler along with its result; with the old one it would show
        // one month and open another.
        static_cast<PastPeriodTile*>(child)->setResult(others[index], chooseOf(index));
      });
}

void PerformanceScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The margins and column counts are worked out in showResults, so a new width needs a full
  // update and not just a new layout pass.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
