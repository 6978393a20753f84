/*
 * Shows dish ratings for all dishes or one selected dish: a summary, a row of figures per dish,
 * and a feed that grows by older pages. Selecting, refreshing and paging all go through
 * updateView, which watches the selected dish's provider and either passes its page to showPage or
 * puts a state view in its place. Older ratings live in the screen, next to a copy of the page
 * they extend, and are used only while that same page is shown. A generation number, raised by
 * resetPaging, lets a request that finishes late see that its answer is no longer wanted.
 */
#include "app/features/kitchen/dish_feedback_screen.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/number_format.h"
#include "app/features/kitchen/dish_feedback.h"
#include "app/features/kitchen/dish_feedback_controller.h"
#include "app/features/kitchen/dish_feedback_provider.h"
#include "app/features/performance/dish_rating_card.h"
#include "app/features/performance/dish_tags.h"
#include "app/features/performance/performance_providers.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/spawn.h"
#include "platform/http/http_error.h"
#include "platform/reactive/provider_container.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace corvel {
namespace {

constexpr TextPair feedbackTitle{"Khách chấm món", "Dish feedback"};
constexpr TextPair feedbackShowing{"Đang xem: ", "Showing: "};
constexpr TextPair feedbackShowAll{"Xem tất cả món", "Show all dishes"};
constexpr TextPair feedbackNoRatings{"Chưa có khách chấm món nào trong khoảng này.",
                                     "No dish ratings in this period yet."};
constexpr TextPair feedbackRatingsSuffix{" phiếu", " ratings"};
constexpr TextPair feedbackDishesToCheck{"Món cần xem", "Dishes to check"};
constexpr TextPair feedbackRecentRatings{"Phiếu gần đây", "Recent ratings"};
constexpr TextPair feedbackLowRated{"% phiếu 1–2★", "% rated 1–2★"};
constexpr TextPair feedbackLoadMoreText{"Xem thêm", "Load more"};

const QString feedbackTag = QStringLiteral("[kitchen] ");

// Building and updating a card share this mapping, so a reused card shows the same fields as a new
// one.
DishRatingCard::Fields feedbackCardFields(const DishRating& rating) {
  return {rating.itemName, rating.score, rating.tags, rating.comment, rating.createdAt};
}

}  // namespace

// ---- FeedbackSectionTitle, DishFeedbackSummary ----------------------------------------------

FeedbackSectionTitle::FeedbackSectionTitle(const QString& text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("feedback-section-title"));
  auto* column = makeColumn(this, 0, QMargins(2, 8, 2, 2));
  column->addWidget(new PlainLabel(text, appFont(15, 700), palette::text, this));
}

DishFeedbackSummary::DishFeedbackSummary(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dish-feedback-summary"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(18, 14, 18, 14);
  row->setSpacing(6);
  average_ = new PlainLabel({}, appFont(28, 800), palette::text, this);
  average_->setWordWrap(false);
  average_->setObjectName(QStringLiteral("dish-feedback-average"));
  row->addWidget(average_);
  row->addWidget(new IconView(QStringLiteral("star"), 24, QColor::fromRgb(palette::warning), this));
  row->addStretch(1);
  count_ = new PlainLabel({}, appFont(14, 600), palette::mutedText, this);
  count_->setWordWrap(false);
  count_->setObjectName(QStringLiteral("dish-feedback-count"));
  row->addWidget(count_);
}

void DishFeedbackSummary::setNumbers(double average, qint64 count) {
  average_->setText(formatOneDecimal(this, average));
  count_->setText(QString::number(count) + l10nOf(this).text(feedbackRatingsSuffix));
}

QString DishFeedbackSummary::averageText() const { return average_->text(); }
QString DishFeedbackSummary::countText() const { return count_->text(); }

void DishFeedbackSummary::paintEvent(QPaintEvent*) { paintCardFrame(this, 20, palette::outline, 1, palette::surface); }

// ---- DishStatRow ----------------------------------------------------------------------------

DishStatRow::DishStatRow(const DishRatingStat& stat, bool selected, std::function<void(QString, QString)> onSelect,
                         QWidget* parent)
    : PressableInkTile(parent), stat_(stat), selected_(selected), onSelect_(std::move(onSelect)) {
  // A dish without a menu item id is named by its item name instead.
  setObjectName(QStringLiteral("dish-stat-") + stat.menuItemId.value_or(stat.itemName));
  rebuild();
}

void DishStatRow::setStat(const DishRatingStat& stat, bool selected) {
  // showPage passes the figures again whenever the view updates, so unchanged rows return here and
  // keep their widgets.
  if (stat == stat_ && selected == selected_) return;
  stat_ = stat;
  selected_ = selected;
  rebuild();
}

// Builds the whole content anew instead of patching labels, because the low-rating line and the
// tag chips come and go with the figures.
void DishStatRow::rebuild() {
  const AppLocalizations& l = l10nOf(this);
  auto* content = new QWidget(this);
  auto* column = makeColumn(content, 6, QMargins(14, 12, 14, 12));
  auto* name = new ElidedLabel(stat_.itemName, content);
  name->setFont(appFont(15, 700));
  name->setColor(QColor::fromRgb(palette::text));
  column->addWidget(name);
  auto* numbers = new PlainLabel(formatOneDecimal(this, stat_.average) + QStringLiteral("★ · ") +
                                     QString::number(stat_.count) + l.text(feedbackRatingsSuffix),
                                 appFont(13), palette::mutedText, content);
  numbers->setObjectName(QStringLiteral("dish-stat-numbers"));
  column->addWidget(numbers);
  const int percent = lowSharePercent(stat_.lowShare);
  // The test is on the rounded percent: a share of 0.004 rounds to 0 and shows no line, while
  // 0.005 shows 1%.
  if (percent > 0) {
    auto* low = new PlainLabel(QString::number(percent) + l.text(feedbackLowRated), appFont(13, 600), palette::warning,
                               content);
    low->setObjectName(QStringLiteral("dish-stat-low"));
    column->addWidget(low);
  }
  if (!stat_.topTags.isEmpty()) {
    QList<std::pair<QString, ChipTone>> chips;
    for (const TagCount& tagCount : stat_.topTags) {
      chips.push_back({dishTagLabel(l, tagCount.tag) + QStringLiteral(" · ") + QString::number(tagCount.count),
                       dishTagTone(tagCount.tag)});
    }
    column->addWidget(makeChipWrap(chips, content));
  }
  setContent(content);
  content_ = content;
  // Selection works by menu item id, so a row without one cannot be pressed. Clearing the handler
  // in the other branch is also what makes the dereference inside this one valid, as the handler
  // reads stat_ at the time of the press.
  if (stat_.menuItemId) {
    setMouseCursor(Qt::PointingHandCursor);
    setOnPressed([this] {
      if (onSelect_) onSelect_(*stat_.menuItemId, stat_.itemName);
    });
  } else {
    setOnPressed({});
  }
  // The frame is painted from selected_ in paintEvent, not by a child widget, so a change of
  // selection needs a repaint.
  update();
}

void DishStatRow::paintEvent(QPaintEvent*) {
  const bool hovered = states().testFlag(InteractionState::hovered);
  paintCardFrame(this, 16, selected_ ? palette::accent : palette::outline, selected_ ? 2 : 1,
                 hovered ? palette::surfaceMuted : palette::surface);
}

// ---- WindowShownAgainListener ---------------------------------------------------------------

WindowShownAgainListener::WindowShownAgainListener(QWidget* view, std::function<void()> onShownAgain)
    : QObject(view), view_(view), onShownAgain_(std::move(onShownAgain)) {}

// Follows the native window that holds the view. The handle is null until that window has been
// created, so the screen calls this on each show event. The same window again changes nothing; a
// different one first drops the old connection, so that one change is not reported twice.
void WindowShownAgainListener::attach() {
  QWindow* window = view_ ? view_->window()->windowHandle() : nullptr;
  if (window == window_) return;
  if (window_) disconnect(window_, nullptr, this, nullptr);
  window_ = window;
  if (!window_) return;
  // Starts from the window's present state, so the first signal is compared with a real value.
  last_ = window_->visibility();
  connect(window_, &QWindow::visibilityChanged, this, &WindowShownAgainListener::onVisibility);
}

// Calls back on the step from hidden or minimized to a visible state. Minimized to windowed
// counts, windowed to maximized does not, and hidden to minimized to windowed counts once, at the
// last step.
void WindowShownAgainListener::onVisibility(QWindow::Visibility visibility) {
  const bool wasAway = last_ == QWindow::Hidden || last_ == QWindow::Minimized;
  const bool isBack = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
  // Stored before the callback runs, so a visibility change made from inside it is compared with
  // the new state.
  last_ = visibility;
  if (wasAway && isBack && onShownAgain_) onShownAgain_();
}

// ---- DishFeedbackScreen ---------------------------------------------------------------------

DishFeedbackScreen::DishFeedbackScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dish-feedback-screen"));
  const AppLocalizations& l = l10nOf(this);
  auto* body = new QWidget(this);
  auto* bodyColumn = makeColumn(body);

  filterBar_ = new QWidget(body);
  filterBar_->setObjectName(QStringLiteral("dish-filter-bar"));
  auto* filterRow = new QHBoxLayout(filterBar_);
  filterRow->setContentsMargins(16, 8, 16, 8);
  filterRow->setSpacing(10);
  filterText_ = new PlainLabel({}, appFont(14, 700), palette::text, filterBar_);
  filterText_->setWordWrap(false);
  filterText_->setObjectName(QStringLiteral("dish-filter-text"));
  filterRow->addWidget(filterText_, 1);
  auto* all = new SecondaryButton(l.text(feedbackShowAll), filterBar_);
  all->setObjectName(QStringLiteral("dish-filter-show-all"));
  // The empty id stands for all dishes, both here and as the provider's key.
  all->setOnPressed([this] { selectDish({}, {}); });
  filterRow->addWidget(all);
  bodyColumn->addWidget(filterBar_);
  filterBar_->hide();

  // An empty host keeps the banner's place above the list. The banner itself is created by
  // showPage when a page is first stale.
  staleHost_ = new QWidget(body);
  makeColumn(staleHost_, 0, QMargins(16, 8, 16, 0));
  bodyColumn->addWidget(staleHost_);
  staleHost_->hide();

  scroll_ = new QScrollArea(body);
  scroll_->setObjectName(QStringLiteral("dish-feedback-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll_);
  auto* column = makeColumn(content, 12, QMargins(16, 12, 16, 24));
  period_ = new PlainLabel({}, appFont(13), palette::mutedText, content);
  period_->setObjectName(QStringLiteral("dish-feedback-period"));
  column->addWidget(period_);
  empty_ = new EmptyStateView(l.text(feedbackNoRatings), QStringLiteral("star_outline"), std::nullopt, true, content);
  empty_->setObjectName(QStringLiteral("dish-feedback-empty"));
  column->addWidget(empty_);

  blocks_ = new QWidget(content);
  blocksLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, blocks_);
  blocksLayout_->setContentsMargins(0, 0, 0, 0);
  blocksLayout_->setSpacing(16);
  auto* left = new QWidget(blocks_);
  auto* leftColumn = makeColumn(left, 10);
  summary_ = new DishFeedbackSummary(left);
  leftColumn->addWidget(summary_);
  leftColumn->addWidget(new FeedbackSectionTitle(l.text(feedbackDishesToCheck), left));
  stats_ = new KeyedList(left);
  stats_->buildOnlyInView();
  stats_->setSpacing(0, 8);
  leftColumn->addWidget(stats_);
  leftColumn->addStretch(1);
  auto* right = new QWidget(blocks_);
  auto* rightColumn = makeColumn(right, 10);
  rightColumn->addWidget(new FeedbackSectionTitle(l.text(feedbackRecentRatings), right));
  feed_ = new KeyedList(right);
  feed_->buildOnlyInView();
  feed_->setSpacing(0, 10);
  rightColumn->addWidget(feed_);
  loadMore_ = new SecondaryButton(l.text(feedbackLoadMoreText), right);
  loadMore_->setObjectName(QStringLiteral("dish-feedback-load-more"));
  rightColumn->addWidget(loadMore_, 0, Qt::AlignHCenter);
  rightColumn->addStretch(1);
  // Side by side, the columns share the width 2 to 3: 816 pixels less the spacing of 16 gives 320
  // and 480, if their minimum sizes allow it.
  blocksLayout_->addWidget(left, 2);
  blocksLayout_->addWidget(right, 3);
  column->addWidget(blocks_);
  column->addStretch(1);
  scroll_->setWidget(content);
  // The viewport's width decides between one and two columns, and it can change without the
  // screen's own width changing, so its resize events are watched directly.
  scroll_->viewport()->installEventFilter(this);

  dataView_ = new RefreshableScroll(
      scroll_, [this] { return refreshDishFeedback(); }, body, RefreshScope::callbackOnly);
  states_ = new KeptViewsStack(dataView_, body);
  states_->setStateViewKey(QStringLiteral("dish-feedback-state"));
  bodyColumn->addWidget(states_, 1);

  auto* refresh = new RefreshButton(
      this, [this] { return refreshDishFeedback(); }, RefreshScope::callbackOnly);
  refresh->setObjectName(QStringLiteral("dish-feedback-refresh"));
  makeColumn(this)->addWidget(new WorkScreenScaffold(l.text(feedbackTitle), body, {refresh}, this));

  // Reloads the ratings when the window comes back from being hidden or minimized. Nothing is
  // reported until showEvent attaches the listener.
  showListener_ = new WindowShownAgainListener(this, [this] { platform::spawn(refreshDishFeedback(), feedbackTag); });
  // Must come last, since it uses the widgets and the view stack created above.
  updateView();
}

// Where the next older page begins, or none when there is nothing more to load. After older pages
// were added, their cursor replaces the page's own. If the page says "a" and the older one says
// "b", the result is "b"; if the older one has no cursor, the override is empty and the result is
// none. An override that belongs to a different page is ignored.
std::optional<QString> DishFeedbackScreen::cursor() const {
  if (!shownPage_) return std::nullopt;
  if (basePage_ && *basePage_ == *shownPage_ && cursorOverride_) {
    if (cursorOverride_->isEmpty()) return std::nullopt;
    return cursorOverride_;
  }
  return shownPage_->nextBefore;
}

// Forgets the older ratings and disowns a request still running. loadingMore_ has to be cleared
// here, because loadMoreRatings skips its own clean-up once the generation has moved on.
void DishFeedbackScreen::resetPaging() {
  ++pageGeneration_;
  basePage_.reset();
  extraFeed_.clear();
  cursorOverride_.reset();
  loadingMore_ = false;
}

void DishFeedbackScreen::selectDish(const QString& id, const QString& name) {
  // Choosing the same dish again keeps the older ratings already loaded.
  if (id == selectedDishId_) return;
  selectedDishId_ = id;
  selectedDishName_ = name;
  resetPaging();
  updateView();
}

QCoro::Task<> DishFeedbackScreen::refreshDishFeedback() {
  const QPointer<DishFeedbackScreen> self(this);
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  if (!container) co_return;
  // Paging is dropped before the reload starts, so older ratings are not attached to the page that
  // is about to arrive.
  resetPaging();
  updateView();
  // Refreshes the family, not just the selected dish, so kept pages of other dishes are renewed
  // too.
  container->refresh(kitchenDishRatingsProvider);
  // Waiting for the selected dish's page keeps this task running until the page is there, which
  // tells the caller when the refresh has ended. Exceptions other than HttpError go on to the
  // caller.
  const QString dish = selectedDishId_;
  try {
    QCoro::Task<KitchenDishRatings> page = container->future(kitchenDishRatingsProvider(dish));
    (void)co_await std::move(page);
  } catch (const platform::http::HttpError&) {
    // The page's view shows it.
  }
}

// Whether an answer still fits what is shown. The generation catches a dish change or refresh made
// on this screen; comparing the page catches a reload that came from elsewhere, such as a session
// reset.
bool DishFeedbackScreen::isSamePage(int generation, const QString& dishId, const KitchenDishRatings& page) const {
  if (generation != pageGeneration_) return false;
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  if (!container) return false;
  const platform::AsyncValue<KitchenDishRatings> now = container->read(kitchenDishRatingsProvider(dishId));
  return now.hasValue() && now.value() == page;
}

// Takes the cursor and page by value: the updateView call below gives the button a new handler,
// which destroys the one that held them. The result is stored only if the page it extends is still
// current.
QCoro::Task<> DishFeedbackScreen::loadMoreRatings(QString cursor, KitchenDishRatings page) {
  const QPointer<DishFeedbackScreen> self(this);
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  // One request at a time, since two with the same cursor would append the same ratings twice.
  if (!container || loadingMore_) co_return;
  const CurrentStaff current = container->read(currentStaffProvider);
  if (!current.signedIn()) co_return;
  const int generation = pageGeneration_;
  const QString dish = selectedDishId_;
  loadingMore_ = true;
  updateView();
  std::optional<QString> failure;
  std::exception_ptr other;
  // Holding the shared pointer keeps this controller alive during the wait, even if the provider
  // builds another.
  const std::shared_ptr<DishFeedbackController> controller = container->read(dishFeedbackControllerProvider);
  try {
    QCoro::Task<KitchenDishRatings> fetching = controller->fetchOlderRatings(dish, page.from, page.to, cursor);
    const KitchenDishRatings older = co_await std::move(fetching);
    if (self && isSamePage(generation, dish, page)) {
      // Adds to the older ratings already held for this page, or starts afresh for a new one. With
      // pages of 20, the first load leaves 20 extra and a feed of 40, the second 40 extra and a
      // feed of 60.
      QList<DishRating> extra = basePage_ && *basePage_ == page ? extraFeed_ : QList<DishRating>{};
      extra.append(older.feed);
      extraFeed_ = std::move(extra);
      basePage_ = page;
      // An empty string records that the end was reached. No value at all would mean that no older
      // page has been loaded, and cursor() would go back to the page's own cursor.
      cursorOverride_ = older.nextBefore.value_or(QString());
    }
  } catch (const platform::http::HttpError& error) {
    // The message is only stored here because co_await is not allowed inside a catch block. A
    // failure for a page that is no longer current is dropped without a dialog.
    if (self && isSamePage(generation, dish, page)) failure = errorMessage(error, l10nOf(this));
  } catch (...) {
    // Kept and thrown again further down, so the button does not stay disabled after an unexpected
    // exception.
    other = std::current_exception();
  }
  // With a different generation, resetPaging has already cleared the flag, and it may by now
  // belong to a newer request.
  if (self && generation == pageGeneration_) {
    loadingMore_ = false;
    updateView();
  }
  if (other) std::rethrow_exception(other);
  if (self && failure) co_await showResultDialog(this, false, failure);
}

// Brings the widgets in line with the selected dish and the state of its page. Code that changes
// the selection or the paging fields calls this afterwards.
void DishFeedbackScreen::updateView() {
  const AppLocalizations& l = l10nOf(this);
  filterBar_->setVisible(!selectedDishId_.isEmpty());
  filterText_->setText(l.text(feedbackShowing) + selectedDishName_);
  const platform::AsyncValue<KitchenDishRatings> page = consumer_.watch(kitchenDishRatingsProvider(selectedDishId_));
  const AsyncPhase phase = phaseOf(page);
  // A page can be in hand while a reload runs or after one has failed. It then stays on screen,
  // marked stale only once the failed reload is not being retried.
  if (phase == AsyncPhase::data) {
    showPage(page.value(), page.hasError() && !page.isLoading(), page.isLoading());
    states_->showData();
    return;
  }
  // Without a page, cursor() must find nothing to continue from.
  shownPage_.reset();
  staleHost_->hide();
  AsyncViewTexts texts;
  texts.onRetry = [this] { platform::spawn(refreshDishFeedback(), feedbackTag); };
  texts.retryLabel = l.text(state_texts::retry);
  texts.retryingMessage = l.text(state_texts::retryingMessage);
  texts.errorText = page.hasError() ? errorMessage(page.error(), l) : QString();
  const KeptViewsStack::Shown shown = KeptViewsStack::shownIn(phase);
  const std::exception_ptr error = page.hasError() ? page.error() : nullptr;
  // The builder borrows texts and error from this call, so it may run only before updateView
  // returns.
  states_->showStateView(shown, texts.errorText,
                         [phase, &texts, &error] { return asyncStateViewFor(phase, texts, error); });
}

// Fills the widgets from one page plus the older ratings that belong to it. It does not reset
// paging, so it can run again while older ratings load.
void DishFeedbackScreen::showPage(const KitchenDishRatings& page, bool stale, bool reloading) {
  const AppLocalizations& l = l10nOf(this);
  // Set first, because cursor() compares the shown page with the base page further down.
  shownPage_ = page;
  // The banner is made once and then reused; showing or hiding its host is enough from then on.
  if (stale && !stale_) {
    stale_ = new StaleDataBanner(
        l.text(state_texts::staleMessage), [this] { platform::spawn(refreshDishFeedback(), feedbackTag); },
        l.text(state_texts::retry), staleHost_);
    stale_->setObjectName(QStringLiteral("dish-feedback-stale"));
    staleHost_->layout()->addWidget(stale_);
  }
  staleHost_->setVisible(stale);

  period_->setText(dishFeedbackPeriodText(l, page.from, page.to));
  const bool empty = page.isEmptyPage();
  empty_->setVisible(empty);
  blocks_->setVisible(!empty);
  // With a dish selected these are the figures of its own line, not the page's totals.
  const DishFeedbackNumbers numbers = dishFeedbackNumbers(page, selectedDishId_);
  summary_->setNumbers(numbers.average, numbers.count);

  const QString selected = selectedDishId_;
  // Takes the strings by value: they come from a row's stat_, which may be overwritten when the
  // selection updates the rows.
  const auto select = [this](QString id, QString name) { selectDish(id, name); };
  QList<int> positions;
  for (int i = 0; i < page.stats.size(); ++i) positions.push_back(i);
  // The list's values are positions in page.stats, keyed by menu item id or, without one, by
  // position, such as "#2" for the third line. The builder and updater hold their own copies of
  // the page and selection, so they stay usable after showPage returns.
  setKeyedValues(
      *stats_, positions,
      [&](int i) -> QString { return page.stats[i].menuItemId.value_or(QStringLiteral("#") + QString::number(i)); },
      [this, page, selected, select](int i, int) -> QWidget* {
        // The check for an empty selection keeps a line whose id is an empty string from being
        // marked while all dishes are shown.
        return new DishStatRow(page.stats[i], !selected.isEmpty() && page.stats[i].menuItemId == selected, select,
                               stats_);
      },
      [page, selected](QWidget* child, int i, int) {
        static_cast<DishStatRow*>(child)->setStat(page.stats[i],
                                                  !selected.isEmpty() && page.stats[i].menuItemId == selected);
      });

  QList<DishRating> feed = page.feed;
  // Older ratings follow the page's own only while it equals the page they were loaded for. After
  // a reload with different content they are left out.
  if (basePage_ && *basePage_ == page) feed.append(extraFeed_);
  setKeyedValues(
      *feed_, feed, [](const DishRating& rating) -> QString { return QStringLiteral("phieu-mon-") + rating.id; },
      [this](const DishRating& rating, int) -> QWidget* {
        return new DishRatingCard(feedbackCardFields(rating), QStringLiteral("phieu-mon-") + rating.id, feed_);
      },
      [](QWidget* child, const DishRating& rating, int) {
        static_cast<DishRatingCard*>(child)->setFields(feedbackCardFields(rating));
      });

  const std::optional<QString> next = cursor();
  loadMore_->setVisible(next.has_value());
  // Also disabled during a reload: if the page is replaced, isSamePage would discard the older
  // ratings fetched for it.
  loadMore_->setEnabled(!loadingMore_ && !reloading);
  if (next) {
    const QString at = *next;
    // Cursor and page are bound together, so a press asks for what follows the page on screen and
    // can later be checked against it.
    loadMore_->setOnPressed([this, at, page] { platform::spawn(loadMoreRatings(at, page), feedbackTag); });
  }
  placeColumns();
}

// Compares the width inside the margins with the limit. With side margins of 16, a viewport of 660
// leaves 628 and gives two columns, while 640 leaves 608 and stacks them.
void DishFeedbackScreen::placeColumns() {
  const QMargins margins = scroll_->widget()->layout()->contentsMargins();
  const bool two = scroll_->viewport()->width() - margins.left() - margins.right() >= dishFeedbackTwoColumnsFrom;
  blocksLayout_->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void DishFeedbackScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // By the time the screen is shown its window normally has a native handle, which the constructor
  // could not count on.
  showListener_->attach();
  placeColumns();
}

// Watches without consuming: the event goes on to the base class, so the viewport still handles
// its own resize.
bool DishFeedbackScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) placeColumns();
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvel
