/*
 * Shows the store's tables as a filtered grid and runs what follows a tap on one of them.
 * updateView() watches the tables' provider and passes the data to showTables(), which fills the
 * chips and the tiles. A tap on a table in use opens its sheet, whose answer leads to a page or to
 * the forced close; a tap on a free one asks for the guests and opens a session. The page can
 * disappear during any of these waits, so the flows take a guard before the first co_await and
 * test it before they touch the page again.
 */
#include "app/features/tables/tables_screen.h"

#include "app/auth/session_state.h"
#include "app/core/enums/enum_text.h"
#include "app/core/errors/error_message.h"
#include "app/core/errors/error_texts.h"
#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/path_segment.h"
#include "app/features/tables/open_session_dialog.h"
#include "app/features/tables/page_still_shown.h"
#include "app/features/tables/session_sheet_action.h"
#include "app/features/tables/staff_calls_panel.h"
#include "app/features/tables/table_session_sheet.h"
#include "app/features/tables/table_tile.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/services/connection_banner.h"
#include "app/shell/work_gate.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {

// One filter chip of the board: filled dark teal with white text when chosen, else white with grey
// text.
class TableFilterChip final : public QAbstractButton {
 public:
  static constexpr int chipHeight = 34;
  static constexpr int chipPadding = 14;

  explicit TableFilterChip(QWidget* parent) : QAbstractButton(parent) {
    // A click flips the check mark by itself before the clicked handler runs. showTables() then
    // sets the marks again from filter_, so a second click on the chosen chip does not leave it
    // unmarked.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(chipHeight);
  }
  // The width depends on the text: a text 60 wide gives a chip of 60 + 2 * 14 = 88.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 2 * chipPadding, chipHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    painter.setPen(chosen ? Qt::NoPen : QPen(QColor::fromRgb(palette::outline), 1));
    painter.setBrush(QColor::fromRgb(chosen ? palette::accentStrong : palette::surface));
    // The inset of half a pixel keeps the outline, 1 wide, inside the widget. The box is then 33
    // high, and a radius of half that rounds the ends fully.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(QColor::fromRgb(chosen ? palette::onAccent : palette::mutedText));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }
};

namespace {

const QString tablesScreenTag = QStringLiteral("[tables] ");

constexpr TextPair boardTitleText{"Bàn", "Tables"};
constexpr TextPair boardNoTablesText{"Chưa cấu hình bàn nào.", "No tables configured."};
constexpr TextPair boardAllChip{"Tất cả · ", "All · "};
constexpr TextPair boardBusyChip{"Đang dùng · ", "In use · "};
constexpr TextPair boardFreeChip{"Trống · ", "Free · "};
constexpr TextPair boardSessionOpened{"Đã mở phiên", "Session opened"};
constexpr TextPair boardConflictTable{"Bàn ", "Table "};
constexpr TextPair boardConflictGuests{" đang có khách (", " already has guests ("};
constexpr TextPair boardConflictOpenedAt{" khách, mở lúc ", " guests, opened at "};
constexpr TextPair boardConflictEnd{") — không mở phiên mới. Kiểm tra lại trước khi gọi món.",
                                    ") — no new session was opened. Check before ordering."};
constexpr TextPair boardCloseTitle{"Đóng phiên", "Close Session"};
constexpr TextPair boardCloseBody{"Buộc đóng phiên này? Các đơn chưa thanh toán vẫn còn mở.",
                                  "Force-close this session? Any unpaid orders will remain open."};
constexpr TextPair boardCustomerPays{"Khách cần trả", "Customer pays"};
constexpr TextPair boardCancelText{"Huỷ", "Cancel"};

// The switch has no default, so a compiler can warn when a filter is added and not handled. The
// return after it lets the table through for a value outside the enum.
bool passesTableFilter(const TableStatus& table, TableFilter filter) {
  switch (filter) {
    case TableFilter::all: return true;
    case TableFilter::busy: return table.isOccupied();
    case TableFilter::free: return !table.isOccupied();
  }
  return true;
}

// The buttons answer through the route: cancel pops false and confirm pops true. That value is
// what confirmAndCloseSession() waits for.
QWidget* buildCloseSessionDialog(ModalRoute* route, QString body) {
  auto* dialog = new AppDialog;
  const AppLocalizations& texts = l10nOf(route);
  dialog->setObjectName(QStringLiteral("close-session-dialog"));
  dialog->setConstraints(AppDialog::confirmMaxWidth);
  dialog->setTitle(texts.text(boardCloseTitle));
  auto* text = new PlainLabel(body, dialog);
  text->setObjectName(QStringLiteral("close-session-text"));
  text->setWordWrap(true);
  dialog->setContent(text);
  auto* cancel = new SecondaryButton(texts.text(boardCancelText));
  cancel->setObjectName(QStringLiteral("close-session-cancel"));
  cancel->setOnPressed([route] { route->pop(false); });
  auto* confirm = new PrimaryButton(texts.text(boardCloseTitle));
  confirm->setObjectName(QStringLiteral("close-session-confirm"));
  confirm->setBackground(QColor::fromRgb(palette::danger));
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({cancel, confirm});
  return dialog;
}

QString closeSessionText(const QWidget* view, const TableStatus& table) {
  const AppLocalizations& texts = l10nOf(view);
  QString body = texts.text(boardCloseBody);
  // The amount is added as a paragraph of its own and only when something is owed; at 0 the
  // question stands alone.
  if (table.unpaidAmount >= 1) {
    body +=
        QStringLiteral("\n\n") + texts.text(boardCustomerPays) + QStringLiteral(": ") + formatMoney(table.unpaidAmount);
  }
  return body;
}

QWidget* buildTableSessionSheet(ModalRoute* route, const TableStatus& table) {
  return new TableSessionSheet(route, table, nullptr);
}

QWidget* buildOpenSessionDialog(ModalRoute* route, const QString& tableNumber) {
  return new OpenSessionDialog(route, tableNumber, nullptr);
}

}  // namespace

int tableGridColumns(FormFactor formFactor, double width) {
  // One column more than the shared count for the width less 32, held between 2 and 4: a count of
  // 1 gives 2, 2 gives 3, and 5 is cut to 4.
  return std::clamp(gridColumnsForWidth(formFactor, width - 32) + 1, 2, 4);
}

// Builds the whole page once. The banner, the empty view, the chips and the grid all exist from
// the start; later updates change their visibility, their texts and the tiles.
TablesScreen::TablesScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tables-screen"));
  const AppLocalizations& texts = l10nOf(this);

  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new ConnectionBanner(body));
  auto* calls = new StaffCallsPanel(body);
  column->addWidget(calls);

  board_ = new QWidget;
  auto* boardColumn = new QVBoxLayout(board_);
  boardColumn->setContentsMargins(0, 0, 0, 0);
  boardColumn->setSpacing(10);
  // A button's callback cannot await, so the refresh runs as a task of its own.
  stale_ = new StaleDataBanner(
      texts.text(state_texts::staleMessage), [this] { platform::spawn(refreshTables(), tablesScreenTag); },
      texts.text(state_texts::retry), board_);
  boardColumn->addWidget(stale_);
  empty_ = new EmptyStateView(texts.text(boardNoTablesText), QStringLiteral("table_restaurant"), std::nullopt, false,
                              board_);
  empty_->setObjectName(QStringLiteral("tables-empty"));
  boardColumn->addWidget(empty_, 1);

  chipsScroll_ = new QScrollArea(board_);
  chipsScroll_->setFrameShape(QFrame::NoFrame);
  chipsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipsScroll_->setWidgetResizable(true);
  chipsScroll_->setFixedHeight(TableFilterChip::chipHeight + 8);
  chipsScroll_->viewport()->setAutoFillBackground(false);
  auto* chipsRow = new QWidget(chipsScroll_);
  auto* chipsLayout = new QHBoxLayout(chipsRow);
  chipsLayout->setContentsMargins(sidePadding, 0, sidePadding, 0);
  chipsLayout->setSpacing(8);
  // The order matters: showTables() finds a chip's count by its index and compares that index with
  // the number of the enum value. A new or moved filter has to be changed in the enum, here and in
  // the list of counts together.
  for (const TableFilter filter : {TableFilter::all, TableFilter::busy, TableFilter::free}) {
    auto* chip = new TableFilterChip(chipsRow);
    chip->setObjectName(QStringLiteral("tables-filter-") + valueName(filter));
    connect(chip, &QAbstractButton::clicked, this, [this, filter] { setFilter(filter); });
    chipsLayout->addWidget(chip);
    chips_.push_back(chip);
  }
  chipsLayout->addStretch(1);
  chipsScroll_->setWidget(chipsRow);
  chipsRow->setAutoFillBackground(false);  // setWidget() turned it on
  boardColumn->addWidget(chipsScroll_);

  auto* gridScroll = new QScrollArea;
  gridScroll->setObjectName(QStringLiteral("tables-grid-scroll"));
  gridScroll->setFrameShape(QFrame::NoFrame);
  gridScroll->setWidgetResizable(true);
  gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridScroll->viewport()->setAutoFillBackground(false);
  auto* gridBox = new QWidget(gridScroll);
  auto* gridColumn = new QVBoxLayout(gridBox);
  // The last row stays clear of the floating navigation bar of narrow windows.
  gridColumn->setContentsMargins(sidePadding, 0, sidePadding, std::max(sidePadding, bottomBarInset(this)));
  grid_ = new KeyedList(gridBox);
  grid_->setObjectName(QStringLiteral("tables-grid"));
  grid_->buildOnlyInView();
  grid_->setSpacing(gridGap, gridGap);
  gridColumn->addWidget(grid_);
  gridColumn->addStretch(1);
  gridScroll->setWidget(gridBox);
  gridBox->setAutoFillBackground(false);  // setWidget() turned it on
  pull_ = new RefreshableScroll(
      gridScroll, [this] { return refreshTables(); }, board_, RefreshScope::callbackOnly);
  boardColumn->addWidget(pull_, 1);
  area_ = new KeptViewsStack(board_, nullptr);
  area_->setStateViewKey(QStringLiteral("tables-state"));
  // Only the board goes through the work gate. The connection banner and the staff calls were
  // added to the column directly and stay outside it.
  column->addWidget(gateWork(area_, body), 1);

  auto* refresh = new RefreshButton(
      this, [this] { return refreshTables(); }, RefreshScope::callbackOnly);
  refresh->setObjectName(QStringLiteral("tables-refresh"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new WorkScreenScaffold(texts.text(boardTitleText), body, {refresh}, this));
  // Has to come last, because it writes to the board's widgets, the chips, the grid and the state
  // area made above.
  updateView();
}

// Filters the tables already at hand and asks for no refresh.
void TablesScreen::setFilter(TableFilter filter) {
  filter_ = filter;
  updateView();
}

// The container is fetched before the wait and nothing of the page is used after it, so the guard
// is not tested here.
QCoro::Task<> TablesScreen::refreshTables() {
  const auto self = platform::guardOf(this);
  platform::ProviderContainer& container = consumer_.container();
  co_await container.notifier(tablesStatusProvider).refresh();
}

void TablesScreen::updateView() {
  const platform::AsyncValue<QList<TableStatus>> state = consumer_.watch(tablesStatusProvider);
  const AppLocalizations& texts = l10nOf(this);
  AsyncViewTexts viewTexts{.onRetry = [this] { platform::spawn(refreshTables(), tablesScreenTag); },
                           .retryLabel = texts.text(state_texts::retry),
                           .retryingMessage = texts.text(state_texts::retryingMessage),
                           .errorText = texts.text(errors::texts::cannotReachServer),
                           .errorTextFor = {}};
  // The lambda holds a pointer to the localisations, not a copy, so they must outlive the view
  // texts.
  const AppLocalizations* l10n = &texts;
  viewTexts.errorTextFor = [l10n](std::exception_ptr error) -> std::optional<QString> {
    if (!error) return std::nullopt;
    return errorMessage(error, *l10n);
  };
  // True means there are tables to show. They can come together with an error, and then the old
  // tables stay on the board and the error only turns on the stale banner.
  if (area_->showStateOf(state, viewTexts)) showTables(state.value(), state.hasError());
}

// The counts and the empty view go by all tables, and only the grid goes by the filter. A filter
// that matches nothing therefore leaves the chips visible, and the user can choose another.
void TablesScreen::showTables(const QList<TableStatus>& tables, bool stale) {
  const AppLocalizations& texts = l10nOf(this);
  stale_->setVisible(stale);
  const bool none = tables.isEmpty();
  empty_->setVisible(none);
  chipsScroll_->setVisible(!none);
  pull_->setVisible(!none);
  const qsizetype busy =
      std::count_if(tables.begin(), tables.end(), [](const TableStatus& t) { return t.isOccupied(); });
  // The entries stand in the order of the chips. Five tables with two in use give "All · 5", "In
  // use · 2" and "Free · 3".
  const QList<QPair<TextPair, qsizetype>> counts{
      {boardAllChip, tables.size()}, {boardBusyChip, busy}, {boardFreeChip, tables.size() - busy}};
  for (int i = 0; i < chips_.size(); ++i) {
    chips_[i]->setText(texts.text(counts[i].first) + QString::number(counts[i].second));
    chips_[i]->setChecked(static_cast<int>(filter_) == i);
    // The chip's size hint follows its text, so the layout must ask again when a count grows, say
    // from 9 to 10.
    chips_[i]->updateGeometry();
  }
  QList<TableStatus> shown;
  for (const TableStatus& table : tables) {
    if (passesTableFilter(table, filter_)) shown.push_back(table);
  }
  // The tile passes the table it holds at the moment of the tap, and the flow takes it by value,
  // so a later setTable() does not change a flow already running.
  const auto onTap = [this](const TableStatus& table) { platform::spawn(onTableTileTap(table), tablesScreenTag); };
  setKeyedValues(
      *grid_, shown,
      [](const TableStatus& table) -> QString { return table.tableId + QLatin1Char('|') + table.status; },
      [this, onTap](const TableStatus& table, int) -> QWidget* { return new TableTile(table, onTap, grid_); },
      [](QWidget* child, const TableStatus& table, int) { static_cast<TableTile*>(child)->setTable(table); });
  updateColumns();
}

// Needed after new data and after each resize, since the count depends on the page's width.
void TablesScreen::updateColumns() { grid_->setColumns(tableGridColumns(formFactorOf(this), width())); }

void TablesScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateColumns();
}

// Not a coroutine itself: it hands back the task of the chosen flow, and the table moves into that
// flow's frame.
QCoro::Task<> TablesScreen::onTableTileTap(TableStatus table) {
  if (table.isOccupied()) return sessionSheetFlow(std::move(table));
  return openSessionFlow(std::move(table));
}

QCoro::Task<> TablesScreen::sessionSheetFlow(TableStatus table) {
  const auto self = platform::guardOf(this);
  const ModalBuilder builder = [table](ModalRoute* route) { return buildTableSessionSheet(route, table); };
  QCoro::Task<std::optional<SessionSheetAction>> sheet = showAppBottomSheet<SessionSheetAction>(builder, this);
  const std::optional<SessionSheetAction> action = co_await std::move(sheet);
  // Stops when the page is gone, when the sheet was left without an action, or when the table has
  // no session id. The last can happen even for a table in use, because status and session id are
  // read from separate keys.
  if (!pageStillShown(self) || !action || !table.sessionId) co_return;
  if (*action != SessionSheetAction::close) {
    openSessionPage(*action, table);
    co_return;
  }
  // Copied out first, because the next line moves the table away.
  const QString sessionId = *table.sessionId;
  QCoro::Task<> closing = forceCloseFlow(std::move(table), sessionId);
  co_await std::move(closing);
}

// Any action other than order leads to the checkout, so the caller must have dealt with close
// before. For the session "s1" the paths are "/sessions/s1/order", which also carries the table
// number, and "/sessions/s1/checkout".
void TablesScreen::openSessionPage(SessionSheetAction action, const TableStatus& table) {
  platform::Router* router = platform::Router::of(this);
  if (!router || !table.sessionId) return;
  const QString sessionPath = QStringLiteral("/sessions/") + pathSegment(*table.sessionId);
  if (action == SessionSheetAction::order) {
    platform::spawn(router->push(sessionPath + QStringLiteral("/order"), QVariant(table.tableNumber)), tablesScreenTag);
  } else {
    platform::spawn(router->push(sessionPath + QStringLiteral("/checkout")), tablesScreenTag);
  }
}

QCoro::Task<> TablesScreen::openSessionFlow(TableStatus table) {
  const auto self = platform::guardOf(this);
  const QString number = table.tableNumber;
  const ModalBuilder builder = [number](ModalRoute* route) { return buildOpenSessionDialog(route, number); };
  QCoro::Task<std::optional<int>> dialog = showAppDialog<int>(this, builder);
  const std::optional<int> guests = co_await std::move(dialog);
  // A dialog left without a number of guests gives none, and the table stays free.
  if (!pageStillShown(self) || !guests) co_return;
  QCoro::Task<> opening = openSessionWithGuests(std::move(table), *guests);
  co_await std::move(opening);
}

QCoro::Task<> TablesScreen::openSessionWithGuests(TableStatus table, int guests) {
  const auto self = platform::guardOf(this);
  const QString number = table.tableNumber;
  const QPointer<platform::ProviderContainer> container = &consumer_.container();
  // Without a staff member nothing is sent, and nothing is said.
  const bool signedIn = container->read(currentStaffProvider).signedIn();
  std::optional<OpenSessionConflict> conflict;
  std::exception_ptr failure;
  // The error is kept as a value, so that success, conflict and failure all pass the same test of
  // the guard before anything is shown.
  try {
    QCoro::Task<std::optional<OpenSessionConflict>> opening =
        container->notifier(tablesStatusProvider).openSession(table.tableId, guests);
    conflict = co_await std::move(opening);
  } catch (...) {
    failure = std::current_exception();
  }
  // After the wait the page may have been destroyed, and the toast needs it as its parent view.
  if (self) showOpenSessionOutcome(number, conflict, failure, signedIn);
}

// Failure comes before conflict and conflict before success, so at most one toast appears. With
// neither failure nor conflict, success is announced only if a staff member was signed in when the
// call began.
void TablesScreen::showOpenSessionOutcome(const QString& number, const std::optional<OpenSessionConflict>& conflict,
                                          const std::exception_ptr& failure, bool sent) {
  const AppLocalizations& texts = l10nOf(this);
  if (failure) {
    showToast(this, errorMessage(failure, texts), false);
  } else if (conflict) {
    // A conflict without an opening time shows a dash. In English, table 5 with 3 guests reads
    // "Table 5 already has guests (3 guests, opened at —)", followed by the note that no new
    // session was opened.
    const QString time = conflict->openedAt ? formatClock(*conflict->openedAt) : QStringLiteral("—");
    showToast(this,
              texts.text(boardConflictTable) + number + texts.text(boardConflictGuests) +
                  QString::number(conflict->guestCount) + texts.text(boardConflictOpenedAt) + time +
                  texts.text(boardConflictEnd),
              false);
  } else if (sent) {
    showToast(this, texts.text(boardSessionOpened), true);
  }
}

// The work gate is asked before the confirmation, so the question does not appear when work may
// not start. The gate itself can take time, hence the second look at the page after it.
QCoro::Task<> TablesScreen::forceCloseFlow(TableStatus table, QString sessionId) {
  const auto self = platform::guardOf(this);
  QCoro::Task<bool> gate = mayStartWork(this, consumer_.container());
  const bool onShift = co_await std::move(gate);
  if (!pageStillShown(self) || !onShift) co_return;
  QCoro::Task<> closing = confirmAndCloseSession(std::move(table), std::move(sessionId));
  co_await std::move(closing);
}

QCoro::Task<> TablesScreen::confirmAndCloseSession(TableStatus table, QString sessionId) {
  const auto self = platform::guardOf(this);
  // The QPointer becomes null if the container is destroyed while the dialog is open, which is
  // tested before the close is sent.
  const QPointer<platform::ProviderContainer> container = &consumer_.container();
  // Made from the table as it was tapped, so the amount in the question does not follow changes
  // that arrive while the dialog is open.
  const QString body = closeSessionText(this, table);
  const ModalBuilder builder = [body](ModalRoute* route) { return buildCloseSessionDialog(route, body); };
  QCoro::Task<std::optional<bool>> dialog = showAppDialog<bool>(this, builder);
  const std::optional<bool> confirmed = co_await std::move(dialog);
  // A dialog dismissed without either button gives none, which counts as a no.
  if (!pageStillShown(self) || !container || !confirmed.value_or(false)) co_return;
  QCoro::Task<> closing = container->notifier(tablesStatusProvider).closeSession(sessionId);
  // The attempt turns a raised error into a value, so it can be shown if the page still exists and
  // dropped if not. A close that succeeds shows no message here.
  const auto attempted = co_await platform::attempt(std::move(closing));
  const std::exception_ptr failure = attempted.failure();
  if (self && failure) showToast(this, errorMessage(failure, l10nOf(this)), false);
}

}  // namespace corvel
