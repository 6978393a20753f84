/*
 * Builds the page's widgets once, then fills and rearranges them whenever the watched reviews or
 * the width change. The constructor, the consumer and resizes all lead to updateView, which either
 * leaves the page stack on a loading or error state or passes the reviews to showReviews. The
 * customers' section is the exception to the single build: it is created with the first reviews
 * shown and dropped when the page gives way to another state.
 */
#include "app/features/performance/my_reviews_screen.h"

#include "app/features/performance/customer_ratings_view.h"
#include "app/features/performance/ratings_summary_card.h"
#include "app/features/performance/review_card.h"
#include "app/features/performance/reviews_providers.h"
#include "app/features/performance/reviews_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/page_state_stack.h"
#include "app/ui/states/screen_header.h"

#include <QBoxLayout>

namespace corvel {
namespace {

PlainLabel* reviewsSectionTitle(const QString& text, const char* key, QWidget* parent) {
  auto* title = new PlainLabel(text, appFont(17, 700), palette::text, parent);
  title->setObjectName(QString::fromLatin1(key));
  return title;
}

}  // namespace

MyReviewsScreen::MyReviewsScreen(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-reviews-screen"));
  using namespace reviews_texts;
  const AppLocalizations& l10n = l10nOf(this);
  // The callback may run after the screen is gone; the QPointer then reads as null, where a
  // captured this would dangle.
  QPointer<QWidget> self(this);
  page_ = new PageStateStack([self] { return awaitProviderOf(self, reviewsProvider); }, this);
  makeColumn(this)->addWidget(page_);
  QWidget* content = page_->content();
  column_ = makeColumn(content, 0);

  auto* titles = new QWidget(content);
  auto* titlesColumn = makeColumn(titles, 4);
  title_ = new PlainLabel(l10n.text(title), appFont(24, 800), palette::text, titles);
  title_->setObjectName(QStringLiteral("my-reviews-title"));
  subtitle_ = new PlainLabel({}, appFont(14), palette::mutedText, titles);
  subtitle_->setObjectName(QStringLiteral("my-reviews-subtitle"));
  titlesColumn->addWidget(title_);
  titlesColumn->addWidget(subtitle_);
  column_->addWidget(new ScreenHeader(titles, content));
  column_->addSpacing(16);

  column_->addWidget(reviewsSectionTitle(l10n.text(fromCustomers), "from-customers-title", content));
  column_->addSpacing(12);
  // The slot keeps the section's place in the column, so the customers' view can be created and
  // dropped later without working out an index.
  customersSlot_ = new QWidget(content);
  makeColumn(customersSlot_);
  column_->addWidget(customersSlot_);
  column_->addSpacing(24);
  column_->addWidget(reviewsSectionTitle(l10n.text(fromManagers), "from-managers-title", content));
  column_->addSpacing(12);

  empty_ = new QWidget(content);
  empty_->setObjectName(QStringLiteral("reviews-empty"));
  auto* emptyColumn = makeColumn(empty_, 12, QMargins(16, 24, 16, 24));
  emptyColumn->addWidget(new IconView(QStringLiteral("star_border"), 56, QColor::fromRgb(palette::mutedText), empty_),
                         0, Qt::AlignHCenter);
  auto* emptyText = new PlainLabel(l10n.text(noReviews), appFont(15), palette::mutedText, empty_);
  emptyText->setAlignment(Qt::AlignHCenter);
  emptyColumn->addWidget(emptyText);
  column_->addWidget(empty_);

  managers_ = new QWidget(content);
  // The reviews are added first and the overview second. BottomToTop therefore puts the overview
  // above the reviews, and LeftToRight puts it at their right, so one change of direction serves
  // both arrangements.
  managersLayout_ = new QBoxLayout(QBoxLayout::BottomToTop, managers_);
  managersLayout_->setContentsMargins(0, 0, 0, 0);
  auto* recent = new QWidget(managers_);
  auto* recentColumn = makeColumn(recent, 12);
  recentTitle_ = reviewsSectionTitle(l10n.text(recentReviews), "recent-reviews-title", recent);
  recentColumn->addWidget(recentTitle_);
  cards_ = new KeyedList(recent);
  cards_->setObjectName(QStringLiteral("review-cards"));
  cards_->buildOnlyInView();
  cards_->setSpacing(0, 12);
  recentColumn->addWidget(cards_);
  recentColumn->addStretch(1);
  auto* overview = new QWidget(managers_);
  auto* overviewColumn = makeColumn(overview, 12);
  overviewTitle_ = reviewsSectionTitle(l10n.text(reviews_texts::overview), "overview-title", overview);
  overviewColumn->addWidget(overviewTitle_);
  summary_ = new ReviewsSummaryCard({}, overview);
  overviewColumn->addWidget(summary_);
  overviewColumn->addStretch(1);
  managersLayout_->addWidget(recent);
  managersLayout_->addWidget(overview);
  column_->addWidget(managers_);
  column_->addStretch(1);
  // Must come last, since it uses the widgets and layouts created above.
  updateView();
}

// Read from the layout itself, so it tells the arrangement last applied; an empty list of reviews
// leaves it unchanged.
bool MyReviewsScreen::overviewBeside() const { return managersLayout_->direction() == QBoxLayout::LeftToRight; }

void MyReviewsScreen::updateView() {
  const platform::AsyncValue<QList<Review>> reviews = consumer_.watch(reviewsProvider);
  if (!page_->showStateOf(reviews, [this] { consumer_.invalidate(reviewsProvider); })) {
    // The customers' section leaves with the page: its tab starts again at "Service".
    if (customers_) customers_->deleteLater();
    // deleteLater leaves the object alive until the event loop runs, so the pointer is cleared by
    // hand. Otherwise showReviews could find it still set and keep a view that is about to vanish.
    customers_ = nullptr;
    return;
  }
  // The content is filled before the page is shown, so old reviews do not appear first.
  showReviews(reviews.value());
  page_->showPage();
}

void MyReviewsScreen::showReviews(const QList<Review>& reviews) {
  const AppLocalizations& l10n = l10nOf(this);
  const bool wide = screenWidth(this) >= wideFrom;
  const int side = wide ? 24 : 16;
  column_->setContentsMargins(side, wide ? 24 : 12, side, bottomBarInset(this) + 16);
  title_->setFont(appFont(wide ? 28 : 24, 800));
  const QString month = latestReviewMonthText(l10n, reviews);
  subtitle_->setText(month + QStringLiteral(" • ") + QString::number(reviews.size()) +
                     l10n.text(reviews_texts::reviewsSuffix));
  // The subtitle needs both a wide screen and a month, which also hides a text that would begin
  // with the bullet.
  subtitle_->setVisible(wide && !month.isEmpty());
  // An existing view is kept when the reviews update or the width changes, so its chosen tab
  // survives.
  if (!customers_) {
    customers_ = new CustomerRatingsView(customersSlot_);
    customersSlot_->layout()->addWidget(customers_);
  }

  empty_->setVisible(reviews.isEmpty());
  managers_->setVisible(!reviews.isEmpty());
  // The summary and the cards keep their earlier content here, hidden with managers_, until
  // reviews arrive again.
  if (reviews.isEmpty()) return;
  // Measures the content without its side margins: with margins of 24, a width of 668 leaves 620
  // and gives the row, while 667 leaves 619 and stacks the parts.
  const bool row = width() - 2 * side >= rowFrom;
  managersLayout_->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
  managersLayout_->setSpacing(row ? 24 : 16);
  // Index 0 is the reviews and index 1 the overview, in the order they were added. In a row they
  // share the width 3 to 2; stacked, neither stretches.
  managersLayout_->setStretch(0, row ? 3 : 0);
  managersLayout_->setStretch(1, row ? 2 : 0);
  recentTitle_->setVisible(row);
  overviewTitle_->setVisible(row);
  summary_->setReviews(reviews);
  QStringList keys;
  for (qsizetype i = 0; i < reviews.size(); ++i) keys.append(QStringLiteral("review-") + QString::number(i));
  // The keys are positions, not identities: "review-0" is whichever review comes first, so the
  // second callback must put the new review into a card that is reused. Both callbacks hold their
  // own copy of the list, because cards built only in view may be made after this call returns.
  cards_->setItems(
      keys, [this, reviews](int i) -> QWidget* { return new ReviewCard(reviews[i], cards_); },
      [reviews](QWidget* child, int i) { static_cast<ReviewCard*>(child)->setReview(reviews[i]); });
}

void MyReviewsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The margins, fonts and arrangement depend on the width, so a resize asks the consumer for
  // another update.
  consumer_.scheduleUpdate();
}

}  // namespace corvel
