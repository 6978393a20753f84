/*
 * Builds the ordering page of a table session and keeps it in step with its providers, its cart
 * and the window width. User input, cart changes and send state all end in `consumer_.update()`,
 * and updateView() then redraws the chips, dish rows, cart panel and cart bar from current state.
 * Only applyLayout() and updateColumns() also run straight from resize events, since they depend
 * on size and not on data. Dishes reach the cart directly, through quickAddDish() or through the
 * options sheet, and CartSender sends that same cart. The coroutines check a guard after waiting,
 * because the page may be gone by then.
 */
#include "app/features/tables/table_order_screen.h"

#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/dish_options_sheet.h"
#include "app/features/tables/dish_row.h"
#include "app/features/tables/send_cart.h"
#include "app/features/tables/session_cart_sheet.h"
#include "app/features/tables/table_order_cart_panel.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/app_text_field.h"
#include "app/ui/divider.h"
#include "app/ui/elided_label.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/splash/bouncing_dots.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace corvel {

// The dishes' container: on narrow windows one white rounded card with a thin border around the
// rows, on wide ones nothing of its own around the tiles.
class DishListCard final : public QWidget {
 public:
  static constexpr int radius = 20;

  explicit DishListCard(QWidget* parent) : QWidget(parent) {}
  // Switches between the two looks; the repaint is needed because changing the flag alone alters
  // nothing on screen.
  void setCard(bool card) {
    card_ = card;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Without the card nothing is painted here, so the gaps between tiles show whatever lies
    // behind this widget.
    if (!card_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, QRectF(rect()),
              CardStyle{.fill = palette::surface, .border = palette::outline, .radius = radius});
  }

 private:
  bool card_ = false;
};

namespace {

// Passed with each coroutine spawned from this page.
const QString orderTag = QStringLiteral("[tables] ");

constexpr TextPair orderTitle{"Gọi món · Bàn ", "Order · Table "};
constexpr TextPair orderBack{"Quay lại", "Back"};
constexpr TextPair orderSearchHint{"Tìm món...", "Search dishes..."};
constexpr TextPair orderAll{"Tất cả", "All"};
constexpr TextPair orderNoDishes{"Không tìm thấy món nào", "No dishes found"};

constexpr int orderPadding = 16;
constexpr int orderChipGap = 8;

// The dishes on sale that pass the category and the search text, in the provider's order.
QList<Dish> filterDishes(const QList<Dish>& dishes, const QString& categoryId, const QString& query) {
  // Outer spaces and case are ignored: "  TEA " becomes "tea" and matches "Iced Tea". A query of
  // spaces alone becomes empty and filters nothing out.
  const QString needle = query.trimmed().toLower();
  QList<Dish> shown;
  for (const Dish& dish : dishes) {
    if (!dish.isActive()) continue;
    // An empty category id stands for the "All" chip and lets every category through.
    if (!categoryId.isEmpty() && dish.categoryId != categoryId) continue;
    if (!needle.isEmpty() && !dish.name.toLower().contains(needle)) continue;
    shown.push_back(dish);
  }
  return shown;
}

}  // namespace

// Order matters here: the sender needs the cart, and applyLayout() and updateView() use nearly
// every widget, so they run last. The first updateView() is called directly and also makes the
// first provider watches.
TableOrderScreen::TableOrderScreen(QString sessionId, QString tableLabel, QWidget* parent)
    : QWidget(parent),
      sessionId_(std::move(sessionId)),
      tableLabel_(std::move(tableLabel)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("table-order-screen"));
  const AppLocalizations& texts = l10nOf(this);
  cart_ = new CartModel(this);
  sender_ = new CartSender(sessionId_, cart_, sessionTimeOf(this).clock, this);
  // A cart change redraws the quantities in the rows as well as the cart views, so the rows need
  // no connection of their own.
  connect(cart_, &CartModel::changed, this, [this] { consumer_.update(); });
  connect(sender_, &CartSender::sendingChanged, this, [this] { consumer_.update(); });

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QWidget(this);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(8, 8, orderPadding, 8);
  headerRow->setSpacing(8);
  back_ = new QToolButton(header);
  back_->setObjectName(QStringLiteral("order-back"));
  back_->setAutoRaise(true);
  back_->setIcon(iconOf(u"arrow_back", 22, QColor::fromRgb(palette::text)));
  back_->setIconSize(QSize(22, 22));
  back_->setToolTip(texts.text(orderBack));
  back_->setAccessibleName(back_->toolTip());
  connect(back_, &QToolButton::clicked, this, [this] { popOrGoToTables(this); });
  headerRow->addWidget(back_, 0, Qt::AlignTop);
  title_ = new ElidedLabel(texts.text(orderTitle) + tableLabel_, header);
  title_->setObjectName(QStringLiteral("order-title"));
  title_->setMaxLines(2);
  title_->setFont(tablesFont(this, 20, true));
  title_->setColor(QColor::fromRgb(palette::text));
  headerRow->addWidget(title_, 1, Qt::AlignVCenter);
  // The header sits outside `body_`, so the back button stays available while dishes load or after
  // they fail.
  page->addWidget(header);

  ordering_ = new QWidget(this);
  ordering_->setObjectName(QStringLiteral("order-layout"));
  auto* orderingRow = new QHBoxLayout(ordering_);
  orderingRow->setContentsMargins(0, 0, 0, 0);
  orderingRow->setSpacing(0);
  auto* left = new QWidget(ordering_);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(4);

  search_ = new AppTextField(left);
  search_->setObjectName(QStringLiteral("order-search"));
  search_->setHint(texts.text(orderSearchHint));
  search_->setPrefixIcon(QStringLiteral("search"));
  connect(search_, &AppTextField::changed, this, [this](const QString& text) {
    query_ = text;
    consumer_.update();
  });
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(orderPadding, 4, orderPadding, 0);
  searchRow->addWidget(search_);
  leftColumn->addLayout(searchRow);

  chipsScroll_ = new QScrollArea(left);
  chipsScroll_->setObjectName(QStringLiteral("order-chips"));
  chipsScroll_->setFrameShape(QFrame::NoFrame);
  chipsScroll_->setWidgetResizable(true);
  chipsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipsScroll_->setFixedHeight(chipsHeight);
  chipsScroll_->viewport()->setAutoFillBackground(false);
  chipsBox_ = new QWidget(chipsScroll_);
  auto* chipsRow = new QHBoxLayout(chipsBox_);
  chipsRow->setContentsMargins(orderPadding, 0, orderPadding, 0);
  chipsRow->setSpacing(orderChipGap);
  allChip_ = new CategoryChip(
      texts.text(orderAll), true,
      [this] {
        // Clearing the id is what selects "All"; the chip's chosen look follows in updateChips().
        selectedCategoryId_.clear();
        consumer_.update();
      },
      chipsBox_);
  allChip_->setObjectName(QStringLiteral("category-chip-all"));
  chipsRow->addWidget(allChip_);
  // The stretch keeps the chips to the left. updateChips() relies on this row starting with the
  // "All" chip and inserts the others between it and the stretch.
  chipsRow->addStretch(1);
  chipsScroll_->setWidget(chipsBox_);
  // QScrollArea::setWidget() turns the background fill on, so switching it off has to come after
  // that call; the same holds for the dishes' container below.
  chipsBox_->setAutoFillBackground(false);
  leftColumn->addWidget(chipsScroll_);

  dishStack_ = new QStackedWidget(left);
  noDishes_ =
      new EmptyStateView(texts.text(orderNoDishes), QStringLiteral("inventory_2"), std::nullopt, false, dishStack_);
  noDishes_->setObjectName(QStringLiteral("order-no-dishes"));
  dishStack_->addWidget(noDishes_);
  dishScroll_ = new QScrollArea(dishStack_);
  dishScroll_->setObjectName(QStringLiteral("order-dishes-scroll"));
  dishScroll_->setFrameShape(QFrame::NoFrame);
  dishScroll_->setWidgetResizable(true);
  dishScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The column count depends on this viewport's width, which can change without the page being
  // resized, for example when the cart panel appears beside it.
  dishScroll_->viewport()->installEventFilter(this);
  dishScroll_->viewport()->setAutoFillBackground(false);
  auto* dishesOuter = new QWidget(dishScroll_);
  auto* dishesColumn = new QVBoxLayout(dishesOuter);
  dishesColumn->setContentsMargins(orderPadding, 4, orderPadding, orderPadding);
  dishCard_ = new DishListCard(dishesOuter);
  auto* cardColumn = new QVBoxLayout(dishCard_);
  cardColumn->setContentsMargins(0, 0, 0, 0);
  dishes_ = new KeyedList(dishCard_);
  dishes_->setObjectName(QStringLiteral("order-dishes"));
  dishes_->buildOnlyInView();
  cardColumn->addWidget(dishes_);
  dishesColumn->addWidget(dishCard_);
  dishesColumn->addStretch(1);
  dishScroll_->setWidget(dishesOuter);
  dishesOuter->setAutoFillBackground(false);
  dishStack_->addWidget(dishScroll_);
  leftColumn->addWidget(dishStack_, 1);

  // The narrow layout goes through the review sheet before sending, while the cart panel's
  // callback below sends at once.
  cartBar_ = new TableOrderCartBar([this] { platform::spawn(reviewCartAndSend(), orderTag); }, left);
  leftColumn->addWidget(cartBar_);
  orderingRow->addWidget(left, 1);

  divider_ = new Divider(Qt::Vertical, ordering_);
  orderingRow->addWidget(divider_);
  cartPanel_ = new TableOrderCartPanel(
      tableLabel_, cart_, [this] { sendCart(); }, ordering_);
  orderingRow->addWidget(cartPanel_);
  body_ = new KeptViewsStack(ordering_, this);
  page->addWidget(body_, 1);

  // Setting the flag first makes applyLayout() see no change, so it asks for no extra update ahead
  // of the direct updateView() call.
  wide_ = isWide(this);
  applyLayout();
  updateView();
}

void TableOrderScreen::sendCart() { platform::spawn(sender_->sendCartToKitchen(), orderTag); }

void TableOrderScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

bool TableOrderScreen::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: the base class's result is returned, so the scroll area still
  // handles its own resize.
  if (watched == dishScroll_->viewport() && event->type() == QEvent::Resize) updateColumns();
  return QWidget::eventFilter(watched, event);
}

// Applies what depends on width alone. It may run on every resize, so the full refresh is
// requested only when the wide flag flips; the cart bar's visibility is set there.
void TableOrderScreen::applyLayout() {
  const bool wide = isWide(this);
  const bool changed = wide != wide_;
  wide_ = wide;
  cartPanel_->setFixedWidth(isDesktop(this) ? TableOrderCartPanel::desktopWidth : TableOrderCartPanel::otherWidth);
  cartPanel_->setVisible(wide_);
  divider_->setVisible(wide_);
  dishCard_->setCard(!wide_);
  // Narrow rows touch so that they read as one card; wide tiles are spaced by the gap that
  // updateColumns() counts with.
  dishes_->setSpacing(wide_ ? tileGap : 0, wide_ ? tileGap : 0);
  for (const QString& key : dishes_->keys()) {
    // Restyles rows that already exist; qobject_cast turns a missing child into null, which is
    // skipped. Rows made later take the style from `wide_`.
    if (auto* row = qobject_cast<DishRow*>(dishes_->childFor(key))) row->setTileStyle(wide_);
  }
  updateColumns();
  if (changed) consumer_.update();
}

void TableOrderScreen::updateColumns() {
  int columns = 1;
  if (wide_) {
    // The subtracted padding must match the left and right margins of the dishes' column, or the
    // count is made for the wrong width.
    const int inner = dishScroll_->viewport()->width() - 2 * orderPadding;
    // Rounding up gives the fewest columns whose tiles stay within tileMaxWidth. A viewport of 896
    // leaves 864, and 876 / 292 gives 3 tiles of 280; at 900 the quotient is just over 3, so there
    // are 4 tiles of 208. The lower bound of 1 covers a viewport too narrow to hold the padding.
    columns = std::max(1, static_cast<int>(std::ceil(double(inner + tileGap) / double(tileMaxWidth + tileGap))));
  }
  if (dishes_->columns() != columns) dishes_->setColumns(columns);
}

void TableOrderScreen::updateChips(const QList<MenuCategory>& categories) {
  QList<QPair<QString, QString>> wanted;
  for (const MenuCategory& category : categories) {
    if (isActiveStatus(category.status)) wanted.push_back({category.id, category.name});
  }
  // This runs on each keystroke and cart change too, so the chips are rebuilt only when an id, a
  // name or the order differs.
  if (wanted != chipCategories_) {
    chipCategories_ = wanted;
    // Deletion waits for the event loop, so a chip is not destroyed while its own click handler
    // may still be running.
    for (CategoryChip* chip : chips_) chip->deleteLater();
    chips_.clear();
    auto* row = static_cast<QHBoxLayout*>(chipsBox_->layout());
    // Index 0 belongs to "All". Old chips awaiting deletion are still in the row and are pushed
    // behind the new ones.
    int at = 1;
    for (const auto& [id, name] : chipCategories_) {
      const QString categoryId = id;
      auto* chip = new CategoryChip(
          name, false,
          [this, categoryId] {
            selectedCategoryId_ = categoryId;
            consumer_.update();
          },
          chipsBox_);
      chip->setObjectName(QStringLiteral("category-chip-") + categoryId);
      row->insertWidget(at++, chip);
      chips_.push_back(chip);
    }
  }
  allChip_->setChosen(selectedCategoryId_.isEmpty());
  // `chips_` and `chipCategories_` run in parallel, one chip per pair, so they must be changed
  // together.
  for (qsizetype i = 0; i < chips_.size(); ++i) chips_[i]->setChosen(chipCategories_[i].first == selectedCategoryId_);
}

void TableOrderScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  // All three providers are watched ahead of the early return, so a run that shows the loader or
  // the error still asks for each of them.
  const platform::AsyncValue<QList<Dish>> dishes = consumer_.watch(dishesProvider);
  const platform::AsyncValue<QList<MenuCategory>> categories = consumer_.watch(menuCategoriesProvider);
  const platform::AsyncValue<SessionOrdersSummary> summary = consumer_.watch(sessionOrdersProvider(sessionId_));
  const bool sending = sender_->sending();

  // Dishes already loaded stay on screen even if a later load fails. The error view needs a
  // failure with no value and no load under way, so a retry shows the loader again.
  if (!dishes.hasValue()) {
    if (dishes.hasError() && !dishes.isLoading()) {
      const QString message = errorMessage(dishes.error(), texts);
      body_->showStateView(KeptViewsStack::Shown::failure, message, [this, &message] {
        auto* view = new ErrorRetryView(
            message, [this] { platform::spawn(consumer_.notifier(dishesProvider).reloadDishes(), orderTag); },
            std::nullopt, this);
        view->setObjectName(QStringLiteral("order-error"));
        return view;
      });
    } else {
      body_->showStateView(KeptViewsStack::Shown::loading, QString(), [this] {
        auto* loader = new QWidget(this);
        loader->setObjectName(QStringLiteral("order-loading"));
        auto* loaderRow = new QHBoxLayout(loader);
        loaderRow->addWidget(new BouncingDots(loaderSize, QColor::fromRgb(palette::accent)), 0, Qt::AlignCenter);
        return loader;
      });
    }
    return;
  }
  body_->showData();

  // Categories are optional for ordering: while they load or after they fail, only "All" is
  // offered and the dishes are still listed.
  updateChips(categories.hasValue() && !categories.hasError() ? categories.value() : QList<MenuCategory>{});

  shown_ = filterDishes(dishes.value(), selectedCategoryId_, query_);
  const DishRow::Actions actions{
      .quickAdd = [this](const Dish& dish) { platform::spawn(quickAddDish(dish), orderTag); },
      .openOptions = [this](const Dish& dish) { platform::spawn(openDishOptions(dish), orderTag); },
      .setQuantity = [this](const Dish& dish, int quantity) { cart_->setDishQuantity(dish, quantity); },
  };
  // The list keeps these and makes a row when it comes into view: they hold copies, and read the
  // layout and the cart as they are then.
  setKeyedValues(
      *dishes_, shown_, [](const Dish& dish) { return dish.id; },
      [this, actions](const Dish& dish, int index) -> QWidget* {
        auto* row = new DishRow(dish, actions, dishes_);
        row->setTileStyle(wide_);
        row->setFirst(index == 0);
        row->setDish(dish, cart_->cartQuantityOf(dish));
        return row;
      },
      [this](QWidget* child, const Dish& dish, int index) {
        // A kept row may have moved after filtering, so its first-row flag is set again along with
        // its quantity. The cast holds because the builder above makes nothing but DishRow
        // widgets.
        auto* row = static_cast<DishRow*>(child);
        row->setTileStyle(wide_);
        row->setFirst(index == 0);
        row->setDish(dish, cart_->cartQuantityOf(dish));
      });
  dishStack_->setCurrentWidget(shown_.isEmpty() ? static_cast<QWidget*>(noDishes_) : dishScroll_);

  // The panel is updated even while hidden, so it is current when a resize brings it into view.
  cartPanel_->updateView(summary.valueIfAny(), sending);
  cartBar_->updateView(*cart_, sending);
  cartBar_->setVisible(!wide_ && !cart_->isEmpty());
}

// The dish is taken by value because the coroutine can outlive the row callback's reference. An
// extra tap costs a dish with options nothing: the sheet decides what is added.
QCoro::Task<> TableOrderScreen::quickAddDish(Dish dish) {
  const auto self = platform::guardOf(this);
  platform::ProviderContainer& container = consumer_.container();
  qsizetype activeGroups = 0;
  try {
    const QList<OptionGroup> groups = co_await container.future(dishOptionGroupsProvider(dish.id));
    for (const OptionGroup& group : groups) {
      // Inactive groups do not count, so a dish with two groups, both inactive, is added straight
      // away with quantity 1.
      if (group.isActive()) ++activeGroups;
    }
  } catch (...) {
    co_return;
  }
  // No member may be touched after the wait until this check has passed; the failure branch above
  // returns without using any.
  if (!self) co_return;
  if (activeGroups > 0) {
    co_await openDishOptions(std::move(dish));
    co_return;
  }
  cart_->addCartLine(CartLine{std::move(dish), 1, {}, {}});
}

QCoro::Task<> TableOrderScreen::openDishOptions(Dish dish) {
  const auto self = platform::guardOf(this);
  const std::optional<CartLine> line = co_await showDishOptionsSheet(this, std::move(dish));
  // No line means that the sheet closed without a choice, and the cart stays as it is.
  if (!self || !line) co_return;
  cart_->addCartLine(*line);
}

QCoro::Task<> TableOrderScreen::reviewCartAndSend() {
  const auto self = platform::guardOf(this);
  const std::optional<CartSheetAction> action = co_await showSessionCartSheet(this, tableLabel_, cart_);
  // An empty optional also compares unequal to send, so dismissing the sheet sends nothing.
  if (!self || action != CartSheetAction::send) co_return;
  co_await sender_->sendCartToKitchen();
}

}  // namespace corvel
