/*
 * Shows ratings in one or two tabs, each of which moves between a loader, a message and a summary
 * with cards. A tab watches its provider in updateView, lets showStateOf deal with loading,
 * failure and emptiness, and only then fills the card list and calls showRatings. The base class
 * swaps the three looks and arranges the summary by width. The outer view decides from the
 * permissions whether tabs appear and which section is visible.
 */
#include "app/features/performance/customer_ratings_view.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/features/performance/customer_rating_card.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/ratings_message_card.h"
#include "app/features/performance/ratings_summary_card.h"
#include "app/features/performance/reviews_providers.h"
#include "app/features/performance/reviews_texts.h"
#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/pill_button.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/state_texts.h"

#include <QBoxLayout>
#include <QHBoxLayout>

namespace corvel {

// ---- RatingsSectionView ----

RatingsSectionView::RatingsSectionView(QWidget* parent) : QWidget(parent) {
  column_ = makeColumn(this);
  ratings_ = new QWidget(this);
  // The cards are added first and the summary second. Read from bottom to top this puts the
  // summary above the cards, and read from left to right it puts the summary at their right, so
  // place can switch layouts by direction alone.
  ratingsLayout_ = new QBoxLayout(QBoxLayout::BottomToTop, ratings_);
  ratingsLayout_->setContentsMargins(0, 0, 0, 0);
  cards_ = new KeyedList(ratings_);
  cards_->setObjectName(QStringLiteral("rating-cards"));
  // Cards are made when they come into view, so the build functions given to setItems can run long
  // after updateView has returned and must own their data.
  cards_->buildOnlyInView();
  cards_->setSpacing(0, 12);
  summary_ = new RatingsSummaryCard(0, QString(), ratings_);
  ratingsLayout_->addWidget(cards_);
  ratingsLayout_->addWidget(summary_, 0, Qt::AlignTop);
  column_->addWidget(ratings_);
  ratings_->hide();
}

// Hiding comes first because deleteLater only deletes once control is back in the event loop;
// until then the old loader would remain visible beside its replacement. Clearing the pointer
// makes the next showLoader create a new one.
void RatingsSectionView::dropLoader() {
  if (loader_) {
    loader_->hide();
    loader_->deleteLater();
  }
  loader_ = nullptr;
}

void RatingsSectionView::dropMessage() {
  if (message_) {
    message_->hide();
    message_->deleteLater();
  }
  message_ = nullptr;
}

void RatingsSectionView::showFailure(const std::exception_ptr& error, std::function<void()> retry) {
  const AppLocalizations& l10n = l10nOf(this);
  showMessage(errorMessage(error, l10n), l10n.text(state_texts::retry), std::move(retry));
}

bool RatingsSectionView::summaryBeside() const { return ratingsLayout_->direction() == QBoxLayout::LeftToRight; }

void RatingsSectionView::showLoader() {
  shown_ = Shown::loader;
  dropMessage();
  ratings_->hide();
  // A loader already on screen is kept, so repeated loading updates do not restart it.
  if (!loader_) {
    loader_ = new CenteredLoader(20, this);
    loader_->setObjectName(QStringLiteral("ratings-loader"));
    column_->addWidget(loader_);
  }
}

void RatingsSectionView::showMessage(const QString& message, const QString& actionLabel, std::function<void()> action) {
  shown_ = Shown::message;
  dropLoader();
  ratings_->hide();
  // Message and action label together identify the card: "A" with the label "B" gives "A|B".
  const QString key = message + QLatin1Char('|') + actionLabel;
  // A card with the same texts stays, along with the action it was first given; the new action is
  // dropped. An action passed here should therefore do the same work whenever the texts are equal.
  // message_ is tested too, since messageKey_ keeps its value after the card is dropped.
  if (message_ && key == messageKey_) return;
  dropMessage();
  messageKey_ = key;
  message_ = new RatingsMessageCard(message, actionLabel, std::move(action), this);
  column_->addWidget(message_);
}

void RatingsSectionView::showRatings(double average, const QString& label, bool withCards) {
  shown_ = Shown::ratings;
  dropLoader();
  dropMessage();
  summary_->setSummary(average, label);
  cards_->setVisible(withCards);
  ratings_->show();
  // Arranges the block for the present width now that it is shown, without waiting for a resize.
  place();
}

// Stretch indexes follow the order of insertion: 0 is the cards, 1 the summary. At 620 px the row
// has 24 px of spacing, leaving 596 px to share 3 to 2, about 358 and 238; at 619 px the two are
// stacked with no stretch.
void RatingsSectionView::place() {
  const bool row = width() >= rowFrom;
  ratingsLayout_->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
  ratingsLayout_->setSpacing(row ? 24 : 16);
  ratingsLayout_->setStretch(0, row ? 3 : 0);
  ratingsLayout_->setStretch(1, row ? 2 : 0);
}

void RatingsSectionView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

// ---- ServiceRatingsView ----

ServiceRatingsView::ServiceRatingsView(QWidget* parent)
    : RatingsSectionView(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("service-ratings"));
  // The first run starts the watching; later runs come through the callback of consumer_.
  updateView();
}

void ServiceRatingsView::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<CustomerRatings> value = consumer_.watch(customerRatingsProvider);
  // On false the loader, failure or empty message is already on display. Retry invalidates the
  // provider.
  if (!showStateOf(
          value, [this] { consumer_.invalidate(customerRatingsProvider); },
          l10n.text(reviews_texts::noCustomerRatings)))
    return;
  const CustomerRatings& ratings = value.value();
  QStringList keys;
  // Keys are positions, not rating ids: the third rating is "customer-rating-2". After a reload, a
  // card at a position that still exists can be given its new rating through setRating.
  for (qsizetype i = 0; i < ratings.ratings.size(); ++i)
    keys.append(QStringLiteral("customer-rating-") + QString::number(i));
  // The functions below capture this copy, because the value read above is local to this run.
  // QList shares its data, so copying is cheap.
  const QList<CustomerRating> rows = ratings.ratings;
  cards()->setItems(
      keys, [this, rows](int i) -> QWidget* { return new CustomerRatingCard(rows[i], cards()); },
      [rows](QWidget* child, int i) { static_cast<CustomerRatingCard*>(child)->setRating(rows[i]); });
  // With a total of 12 but an empty list, the summary appears alone and the card list is hidden.
  showRatings(ratings.average, QString::number(ratings.total) + l10n.text(reviews_texts::customerRatingsSuffix),
              !ratings.ratings.isEmpty());
}

// ---- MyDishRatingsTab ----

MyDishRatingsTab::MyDishRatingsTab(QWidget* parent)
    : RatingsSectionView(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("my-dish-ratings"));
  updateView();
}

void MyDishRatingsTab::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  const platform::AsyncValue<MyDishRatings> value = consumer_.watch(myDishRatingsProvider);
  if (!showStateOf(
          value, [this] { consumer_.invalidate(myDishRatingsProvider); }, l10n.text(reviews_texts::noDishRatings)))
    return;
  const MyDishRatings& ratings = value.value();
  // Kept by the list, which makes a card when it comes into view: it holds a copy.
  const auto fieldsOf = [rows = ratings.ratings](int i) {
    const MyDishRating& rating = rows[i];
    return DishRatingCard::Fields{rating.itemName, rating.score, rating.tags, rating.comment, rating.createdAt};
  };
  QStringList keys;
  for (qsizetype i = 0; i < ratings.ratings.size(); ++i)
    keys.append(QStringLiteral("my-dish-rating-") + QString::number(i));
  // The key also goes to the card's constructor, so keys is captured along with the fields.
  cards()->setItems(
      keys, [this, fieldsOf, keys](int i) -> QWidget* { return new DishRatingCard(fieldsOf(i), keys[i], cards()); },
      [fieldsOf](QWidget* child, int i) { static_cast<DishRatingCard*>(child)->setFields(fieldsOf(i)); });
  showRatings(ratings.average, QString::number(ratings.total) + l10n.text(reviews_texts::dishRatingsSuffix),
              !ratings.ratings.isEmpty());
}

// ---- CustomerRatingsView ----

CustomerRatingsView::CustomerRatingsView(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("customer-ratings"));
  column_ = makeColumn(this, 12);
  tabs_ = new QWidget(this);
  tabs_->setObjectName(QStringLiteral("ratings-tabs"));
  tabsRow_ = new QHBoxLayout(tabs_);
  tabsRow_->setContentsMargins(0, 0, 0, 0);
  tabsRow_->setSpacing(8);
  column_->addWidget(tabs_);
  service_ = new ServiceRatingsView(this);
  column_->addWidget(service_);
  updateView();
}

void CustomerRatingsView::buildTabs(bool dishes) {
  // Skips the work when the row already shows this choice. tabsBuilt_ is needed because
  // tabsBuiltFor_ starts as false, which is also a real choice.
  if (tabsBuilt_ && tabsBuiltFor_ == dishes) return;
  tabsBuilt_ = true;
  tabsBuiltFor_ = dishes;
  // takeAt hands over the layout item but not its widget, so each is disposed of separately; the
  // trailing stretch has no widget. deleteLater matters here because a rebuild may follow a press
  // on one of these buttons.
  while (QLayoutItem* item = tabsRow_->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    delete item;
  }
  const AppLocalizations& l10n = l10nOf(this);
  const auto tab = [this, dishes](bool forDishes, const QString& label, const char* key) -> QWidget* {
    PillButton* button = nullptr;
    if (forDishes == dishes) {
      button = new PrimaryButton(label, tabs_);
      // The chosen tab is the primary button, and pressing it does nothing.
      button->setOnPressed([] {});
    } else {
      button = new SecondaryButton(label, tabs_);
      button->setOnPressed([this, forDishes] { choose(forDishes); });
    }
    button->setObjectName(QString::fromLatin1(key));
    button->setButtonHeight(44);
    return button;
  };
  tabsRow_->addWidget(tab(false, l10n.text(reviews_texts::serviceTab), "ratings-tab-service"));
  tabsRow_->addWidget(tab(true, l10n.text(reviews_texts::dishesTab), "ratings-tab-dishes"));
  tabsRow_->addStretch(1);
}

void CustomerRatingsView::choose(bool dishes) {
  dishesChosen_ = dishes;
  // Only records the choice and asks for an update; updateView then rebuilds the tabs and switches
  // the sections.
  consumer_.scheduleUpdate();
}

void CustomerRatingsView::updateView() {
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const bool kitchen = permissions.contains(QStringLiteral("kitchen"));
  // The stored choice counts only with the kitchen permission. If that is lost, the service
  // ratings show, and dishesChosen_ is left alone, so the choice applies again if the permission
  // returns.
  const bool dishes = kitchen && dishesChosen_;
  tabs_->setVisible(kitchen);
  if (kitchen) buildTabs(dishes);
  // The dish tab is created on first use, so this view does not watch the dish ratings provider
  // before that. Afterwards it is kept and merely hidden.
  if (dishes && !dishes_) {
    dishes_ = new MyDishRatingsTab(this);
    column_->addWidget(dishes_);
  }
  service_->setVisible(!dishes);
  if (dishes_) dishes_->setVisible(dishes);
}

}  // namespace corvel
