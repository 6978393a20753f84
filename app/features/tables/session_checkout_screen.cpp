/*
 * Builds the checkout page of a table session and carries it from the first load to the return to
 * the tables. The constructor lays out empty widgets and starts the time charge request;
 * updateView() then fills them from the watched providers and from the page's own charge, busy and
 * error fields. runMainAction() goes through the shift gate, the question about unfinished orders,
 * the cash dialog and the checkout, in that order. The cash dialog calls back into
 * collectUnpaidInCash(), which reports a failure to it by throwing. These coroutines can outlast
 * the page, so they test a guard after a wait before touching members.
 */
#include "app/features/tables/session_checkout_screen.h"

#include "app/auth/session_state.h"
#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/device_clock.h"
#include "app/features/payments/cash_payment_dialog.h"
#include "app/features/tables/page_still_shown.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_repository.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/features/tables/tables_text_style.h"
#include "app/shell/work_gate.h"
#include "app/ui/back_header.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/divider.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/info_bar.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/status_kind.h"
#include "app/ui/text_link_button.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvel {
namespace {

// The label starts with an empty text; the callers or updateView() fill it later.
QLabel* checkoutLabel(const QString& key, const QFont& font, QRgb colour, QWidget* parent) {
  return tablesLabel(key, QString(), font, QColor::fromRgb(colour), parent);
}

const QString checkoutTag = QStringLiteral("[tables] ");

constexpr TextPair checkoutCloseTable{"Đóng bàn ", "Close table "};
constexpr TextPair checkoutTitle{"Tất toán phiên", "Session Checkout"};
constexpr TextPair checkoutSession{"Phiên ", "Session "};
constexpr TextPair checkoutMinutes{" phút", " min"};
constexpr TextPair checkoutNoOrders{"Phiên này chưa có đơn nào", "No orders in this session yet"};
constexpr TextPair checkoutItems{" món", " items"};
constexpr TextPair checkoutSubtotal{"Tạm tính", "Subtotal"};
constexpr TextPair checkoutAlreadyCollected{"Đã thu trước", "Already collected"};
constexpr TextPair checkoutServiceFee{"Phí dịch vụ", "Service fee"};
constexpr TextPair checkoutCustomerPays{"Khách cần trả", "Customer pays"};
constexpr TextPair checkoutNoPermission{"Bạn không có quyền thu ngân để thu khoản này.",
                                        "You don't have the payments permission to collect this."};
constexpr TextPair checkoutCloseButton{"Đóng bàn", "Close table"};
constexpr TextPair checkoutCollectButton{"Thu tiền & đóng bàn", "Collect & close table"};
constexpr TextPair checkoutCookingTitle{"Còn đơn chưa xong", "Orders still cooking"};
constexpr TextPair checkoutCookingStart{"Bàn này còn ", "This table still has "};
constexpr TextPair checkoutCookingEnd{" đơn chưa làm xong. Vẫn đóng bàn?", " unfinished order(s). Close anyway?"};
constexpr TextPair checkoutCancel{"Huỷ", "Cancel"};
constexpr TextPair checkoutClosed{"Phiên đã đóng", "Session Closed"};
constexpr TextPair checkoutRetry{"Thử lại", "Retry"};

constexpr int checkoutCardRadius = 14;
constexpr int checkoutRowGap = 10;
// The share of the totals card's width that an amount may take; updateView() turns it into a
// maximum width in pixels.
constexpr qreal checkoutAmountShare = 0.6;

// A white card with a light border.
class CheckoutCard final : public QWidget {
 public:
  explicit CheckoutCard(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter, QRectF(rect()),
              CardStyle{.fill = palette::surface, .border = palette::outline, .radius = checkoutCardRadius});
  }
};

// One line of the totals: the label at the left, the amount at the right within 60% of the width.
QLabel* checkoutLine(QVBoxLayout* column, const QString& key, const QString& label, const QFont& font, QWidget* parent,
                     QWidget* extra = nullptr) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  QLabel* name = checkoutLabel(key + QStringLiteral("-label"), font, palette::text, row);
  name->setText(label);
  layout->addWidget(name, 1);
  if (extra) {
    // The extra widget may come without a parent, as the fee's retry link does; from here the row
    // owns it.
    extra->setParent(row);
    layout->addWidget(extra);
  }
  QLabel* amount = checkoutLabel(key, font, palette::text, row);
  amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(amount);
  column->addWidget(row);
  return amount;
}

// An already finished task, for the cash callback to return when the page is gone: that callback
// is a plain function and has to hand back some task.
QCoro::Task<> nothingToCollect() { co_return; }

QWidget* buildCookingDialog(ModalRoute* route, qsizetype cooking) {
  return new OrdersStillCookingDialog(route, cooking);
}

}  // namespace

// Creates the labels empty and leaves their texts to setOrder(), so that a new row and an updated
// one are filled by the same code. The order is needed here just for the badge, which takes a
// status when it is built.
CheckoutOrderRow::CheckoutOrderRow(const SessionOrder& order, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  // The same side padding as the totals card, so that the amounts line up.
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  number_ = checkoutLabel(QStringLiteral("checkout-order-number"), tablesFont(this, 15, true), palette::text, this);
  texts->addWidget(number_);
  details_ =
      checkoutLabel(QStringLiteral("checkout-order-details"), tablesFont(this, 12, false), palette::mutedText, this);
  texts->addWidget(details_);
  row->addLayout(texts, 1);
  auto* right = new QVBoxLayout;
  right->setSpacing(4);
  total_ = checkoutLabel(QStringLiteral("checkout-order-total"), tablesFont(this, 15, true), palette::text, this);
  total_->setAlignment(Qt::AlignRight);
  right->addWidget(total_, 0, Qt::AlignRight);
  badge_ = new StatusBadge(order.paymentStatus, true, StatusKind::payment, this);
  right->addWidget(badge_, 0, Qt::AlignRight);
  row->addLayout(right);
  setOrder(order);
}

// Fills the row from the order and may be called again on the same row when the order changes, so
// it sets each text anew, whatever the row showed before.
void CheckoutOrderRow::setOrder(const SessionOrder& order) {
  const AppLocalizations& texts = l10nOf(this);
  number_->setText(QStringLiteral("#") + QString::number(order.orderNumber));
  QStringList parts;
  // Counts the order's lines, not their quantities: two lines with quantities 3 and 1 show as 2.
  // An order without lines leaves the count out.
  if (!order.lines.isEmpty()) parts.push_back(QString::number(order.lines.size()) + texts.text(checkoutItems));
  if (order.createdAt) parts.push_back(formatClock(*order.createdAt));
  details_->setText(parts.join(QStringLiteral(" · ")));
  // With neither lines nor a time there is nothing to join, and hiding the label keeps an empty
  // row from taking up height.
  details_->setVisible(!parts.isEmpty());
  total_->setText(formatMoney(order.totalAmount));
  // The cast holds because the constructor stores a StatusBadge here; the field is declared as a
  // plain QWidget.
  static_cast<StatusBadge*>(badge_)->setStatus(order.paymentStatus);
}

void CheckoutOrderRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCard(painter, QRectF(rect()),
            CardStyle{.fill = palette::surface, .border = palette::outline, .radius = checkoutCardRadius});
}

// Each button pops the route with its answer, which is what the showAppDialog<bool>() call in
// runMainAction() waits for.
OrdersStillCookingDialog::OrdersStillCookingDialog(ModalRoute* route, qsizetype cooking, QWidget* parent)
    : AppDialog(parent) {
  // buildCookingDialog() passes no parent, so the texts then come through the route.
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("orders-still-cooking-dialog"));
  setConstraints(confirmMaxWidth, confirmMaxHeight);
  setTitle(texts.text(checkoutCookingTitle));
  auto* text = new PlainLabel(
      texts.text(checkoutCookingStart) + QString::number(cooking) + texts.text(checkoutCookingEnd), this);
  text->setObjectName(QStringLiteral("orders-still-cooking-text"));
  text->setWordWrap(true);
  setContent(text);
  auto* cancel = new SecondaryButton(texts.text(checkoutCancel));
  cancel->setObjectName(QStringLiteral("orders-still-cooking-cancel"));
  cancel->setOnPressed([route] { route->pop(false); });
  auto* close = new PrimaryButton(texts.text(checkoutCloseButton));
  close->setObjectName(QStringLiteral("orders-still-cooking-close"));
  close->setOnPressed([route] { route->pop(true); });
  setActions({cancel, close});
}

// The order matters at the end: updateView() uses nearly all the widgets made here, so it runs
// after the last of them exists, and the charge request, which calls updateView() itself, comes
// after that.
SessionCheckoutScreen::SessionCheckoutScreen(QString sessionId, QWidget* parent)
    : QWidget(parent), sessionId_(std::move(sessionId)) {
  setObjectName(QStringLiteral("session-checkout-screen"));
  const AppLocalizations& texts = l10nOf(this);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new BackHeader(QStringLiteral("checkout-back"), QStringLiteral("/tables"), this);
  header->row()->setSpacing(8);
  back_ = header->backButton();
  title_ = header->titleLabel();
  title_->setObjectName(QStringLiteral("checkout-title"));
  title_->setFont(tablesFont(this, 20, true));
  // A fixed place in the header for the duration chip, which updateView() creates, replaces and
  // removes as the table's data changes.
  durationBox_ = new QWidget(header);
  auto* durationRow = new QHBoxLayout(durationBox_);
  durationRow->setContentsMargins(0, 0, 0, 0);
  header->row()->addWidget(durationBox_);
  page->addWidget(header);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* outer = new QWidget(scroll);
  auto* outerRow = new QHBoxLayout(outer);
  outerRow->setContentsMargins(16, 8, 16, 24);
  auto* content = new QWidget(outer);
  content->setMaximumWidth(contentMaxWidth);
  // The content takes the width up to its limit; the stretches on both sides centre it beyond.
  outerRow->addStretch(0);
  outerRow->addWidget(content, 1, Qt::AlignTop);
  outerRow->addStretch(0);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  auto* ordersBox = new QWidget(content);
  // Holds three pages, the message, the spinner and the list, one of which shows at a time;
  // updateView() picks it.
  ordersStack_ = new QStackedLayout(ordersBox);
  ordersMessage_ = checkoutLabel(QStringLiteral("checkout-orders-message"), tablesFont(this, 14, false),
                                 palette::mutedText, ordersBox);
  ordersMessage_->setAlignment(Qt::AlignCenter);
  ordersMessage_->setWordWrap(true);
  ordersMessage_->setMinimumHeight(80);
  ordersStack_->addWidget(ordersMessage_);
  ordersSpinner_ = new QWidget(ordersBox);
  auto* spinnerRow = new QHBoxLayout(ordersSpinner_);
  spinnerRow->addWidget(new ProgressRing(28, 3, ordersSpinner_), 0, Qt::AlignCenter);
  ordersStack_->addWidget(ordersSpinner_);
  orders_ = new KeyedList(ordersBox);
  orders_->setObjectName(QStringLiteral("checkout-orders"));
  orders_->buildOnlyInView();
  orders_->setSpacing(0, checkoutRowGap);
  ordersStack_->addWidget(orders_);
  column->addWidget(ordersBox);

  totals_ = new CheckoutCard(content);
  totals_->setObjectName(QStringLiteral("checkout-totals"));
  auto* totalsColumn = new QVBoxLayout(totals_);
  totalsColumn->setContentsMargins(16, 14, 16, 14);
  totalsColumn->setSpacing(8);
  const QFont lineFont = tablesFont(this, 14, false);
  subtotal_ =
      checkoutLine(totalsColumn, QStringLiteral("checkout-subtotal"), texts.text(checkoutSubtotal), lineFont, totals_);
  collected_ = checkoutLine(totalsColumn, QStringLiteral("checkout-already-collected"),
                            texts.text(checkoutAlreadyCollected), lineFont, totals_);
  // Made without a parent because checkoutLine() puts it into the fee's row. It repeats just the
  // charge request; the orders come from their own provider.
  feeRetry_ = new TextLinkButton(texts.text(checkoutRetry));
  feeRetry_->setObjectName(QStringLiteral("checkout-fee-retry"));
  connect(feeRetry_, &TextLinkButton::clicked, this, [this] { platform::spawn(loadCharge(), checkoutTag); });
  fee_ = checkoutLine(totalsColumn, QStringLiteral("checkout-service-fee"), texts.text(checkoutServiceFee), lineFont,
                      totals_, feeRetry_);
  totalsColumn->addWidget(new Divider(Qt::Horizontal, totals_));
  due_ = checkoutLine(totalsColumn, QStringLiteral("checkout-customer-pays"), texts.text(checkoutCustomerPays),
                      tablesFont(this, 18, true), totals_);
  column->addWidget(totals_);

  errorBar_ = new InfoBar(InfoBarSeverity::error, content);
  errorBar_->setObjectName(QStringLiteral("checkout-error"));
  column->addWidget(errorBar_);
  permissionNote_ =
      checkoutLabel(QStringLiteral("checkout-no-permission"), tablesFont(this, 13, false), palette::mutedText, content);
  permissionNote_->setWordWrap(true);
  permissionNote_->setText(texts.text(checkoutNoPermission));
  column->addWidget(permissionNote_);
  main_ = new PrimaryButton(QString(), content);
  main_->setObjectName(QStringLiteral("checkout-main"));
  main_->setButtonHeight(buttonHeight);
  // The press starts a coroutine and returns at once; runMainAction() itself checks whether a
  // checkout is already running.
  main_->setOnPressed([this] { platform::spawn(runMainAction(), checkoutTag); });
  column->addWidget(main_);
  column->addStretch(1);
  scroll->setWidget(outer);
  outer->setAutoFillBackground(false);  // setWidget() turned it on
  page->addWidget(scroll, 1);

  updateView();
  platform::spawn(loadCharge(), checkoutTag);
}

// Loads the time charge into charge_ and shows the loading and failed states on the way. It runs
// once from the constructor and again from the retry link. When nobody is signed in it ends before
// changing any state.
QCoro::Task<> SessionCheckoutScreen::loadCharge() {
  const auto self = platform::guardOf(this);
  if (!consumer_.read(currentStaffProvider).signedIn()) co_return;
  // The local shared pointer keeps the controller alive during the request, even if the page goes
  // away meanwhile.
  const std::shared_ptr<SessionCheckoutController> controller = consumer_.read(sessionCheckoutControllerProvider);
  chargeLoading_ = true;
  // Clearing the failure before the wait also hides the retry link, so it cannot start a second
  // request while this one runs.
  chargeFailed_ = false;
  updateView();
  const platform::Attempted<std::optional<TimeCharge>> fetched =
      co_await platform::attempt(controller->fetchTimeCharge(sessionId_));
  if (!self) co_return;
  // A failed request and a missing store both become an empty value here, so both show the dash
  // and the retry link.
  const std::optional<TimeCharge> loaded = fetched.valueOr(std::nullopt);
  chargeLoading_ = false;
  chargeFailed_ = !loaded;
  // A failure leaves the last known charge in place; the main button stays disabled through
  // chargeFailed_ until a retry succeeds.
  if (loaded) charge_ = loaded;
  updateView();
}

// Derives the whole page from the current state, so any change can be followed by a plain call to
// it. Watching the providers here is also what makes consumer_ call it again when the orders, the
// tables or the permissions change.
void SessionCheckoutScreen::updateView() {
  const AppLocalizations& texts = l10nOf(this);
  const platform::AsyncValue<SessionOrdersSummary> summaryState = consumer_.watch(sessionOrdersProvider(sessionId_));
  const platform::AsyncValue<QList<TableStatus>> tablesState = consumer_.watch(tablesStatusProvider);
  const bool canCollect = consumer_.watch(permissionsProvider).contains(QStringLiteral("payments"));
  const std::optional<SessionOrdersSummary> summary = summaryState.valueIfAny();
  std::optional<TableStatus> table;
  // The table is found by its session id. Until the tables are loaded, or when none has this
  // session, the page shows the general title and no duration.
  if (const QList<TableStatus>* tables = tablesState.valueOrNull()) {
    for (const TableStatus& candidate : *tables) {
      if (candidate.sessionId == sessionId_) {
        table = candidate;
        break;
      }
    }
  }
  const CheckoutAmounts amounts = checkoutAmounts(summary, charge_);

  title_->setText(table ? texts.text(checkoutCloseTable) + table->tableNumber : texts.text(checkoutTitle));
  const std::optional<qint64> minutes = table ? minutesOpen(*table, sessionTimeOf(this).clock) : std::nullopt;
  if (minutes) {
    const QString label = texts.text(checkoutSession) + QString::number(*minutes) + texts.text(checkoutMinutes);
    // The chip is rebuilt only when its label differs, for example when 41 minutes become 42, so
    // other updates leave it alone. Deleting the old chip also takes it out of the layout, and on
    // the first pass the delete acts on null, which does nothing.
    if (!duration_ || duration_->label() != label) {
      delete duration_;
      duration_ = new StatusChip(label, ChipTone::neutral, {}, false, durationBox_);
      duration_->setObjectName(QStringLiteral("checkout-duration"));
      durationBox_->layout()->addWidget(duration_);
    }
  } else if (duration_) {
    delete duration_;
    duration_ = nullptr;
  }

  // The order of the branches decides what shows. The error text needs both no summary and no load
  // in progress, so a retry shows the spinner, and orders that are already known stay visible when
  // a reload fails.
  if (!summary && summaryState.hasError() && !summaryState.isLoading()) {
    ordersMessage_->setText(errorMessage(summaryState.error(), texts));
    ordersStack_->setCurrentWidget(ordersMessage_);
  } else if (!amounts.shownOrders.isEmpty()) {
    // Rows are matched by order id: the second callback makes a row for a new id, the third
    // updates the row of a known one.
    setKeyedValues(
        *orders_, amounts.shownOrders, [](const SessionOrder& order) { return order.id; },
        [this](const SessionOrder& order, int) -> QWidget* { return new CheckoutOrderRow(order, orders_); },
        [](QWidget* row, const SessionOrder& order, int) { static_cast<CheckoutOrderRow*>(row)->setOrder(order); });
    ordersStack_->setCurrentWidget(orders_);
  } else if (!summary) {
    ordersStack_->setCurrentWidget(ordersSpinner_);
  } else {
    ordersMessage_->setText(texts.text(checkoutNoOrders));
    ordersStack_->setCurrentWidget(ordersMessage_);
  }

  // Without a summary the sums would be shown as if nothing were owed, so the card stays hidden
  // until one arrives.
  totals_->setVisible(summary.has_value());
  subtotal_->setText(formatMoney(amounts.subtotal));
  // An amount of 50000 shows with a minus sign in the success colour; 0 shows as plain 0 in the
  // normal text colour. The colour is set on both paths because the label is reused.
  const bool collected = amounts.alreadyCollected >= 1;
  collected_->setText(collected ? QStringLiteral("\u2212") + formatMoney(amounts.alreadyCollected) : formatMoney(0));
  QPalette colours = collected_->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgb(collected ? palette::success : palette::text));
  collected_->setPalette(colours);
  // Loading is tested before failure, and both before the amount, so that a charge not yet known
  // is not shown as a sum.
  fee_->setText(chargeLoading_  ? QStringLiteral("…")
                : chargeFailed_ ? QStringLiteral("—")
                                : formatMoney(amounts.chargeAmount));
  feeRetry_->setVisible(chargeFailed_);
  due_->setText(formatMoney(amounts.due));
  // The card's width may not be final when this first runs, so at least half the content limit is
  // assumed: a width of 100 counts as 280 and gives 168, a width of 560 gives 336.
  const int amountWidth = static_cast<int>(std::max(totals_->width(), contentMaxWidth / 2) * checkoutAmountShare);
  for (QLabel* amount : {subtotal_, collected_, fee_, due_}) amount->setMaximumWidth(amountWidth);

  errorBar_->setVisible(error_.has_value());
  if (error_) errorBar_->setMessage(*error_);
  // The note appears only when money is due, since closing a table with nothing to pay needs no
  // payments permission.
  permissionNote_->setVisible(amounts.due >= 1 && !canCollect);
  main_->setText(texts.text(amounts.due < 1 ? checkoutCloseButton : checkoutCollectButton));
  main_->setChild(busy_ ? new ProgressRing(18, 2.5) : nullptr);
  const bool chargeKnown = !chargeLoading_ && !chargeFailed_;
  // The button needs a summary and a known charge, because the sum due depends on both. With 0 due
  // it is enabled even without the payments permission; with 50000 due it needs that permission.
  main_->setEnabled(!busy_ && summary.has_value() && chargeKnown && (amounts.due < 1 || canCollect));
}

// Runs the steps one after the other, and a refusal or a closed dialog at any of them ends it
// without a message. A failed checkout is the one outcome that sets error_ here; failures while
// collecting go to the cash dialog.
QCoro::Task<> SessionCheckoutScreen::runMainAction() {
  const auto self = platform::guardOf(this);
  // Held weakly, because the container may be destroyed while a dialog is open; it is tested again
  // before the checkout.
  const QPointer<platform::ProviderContainer> container = &consumer_.container();
  const std::optional<SessionOrdersSummary> summary = container->read(sessionOrdersProvider(sessionId_)).valueIfAny();
  if (!summary) co_return;
  const QString sessionId = sessionId_;
  // The sum and, further down, the list of unpaid orders come from the same summary, so a reload
  // while a dialog is open cannot make the two differ.
  const CheckoutAmounts amounts = checkoutAmounts(summary, charge_);
  QCoro::Task<bool> gate = mayStartWork(this, *container);
  const bool onShift = co_await std::move(gate);
  // busy_ is tested after the wait, as another press may have reached the checkout while the gate
  // was open.
  if (!pageStillShown(self) || !onShift || busy_) co_return;
  const qsizetype cooking = ordersStillCooking(*summary);
  if (cooking >= 1) {
    const ModalBuilder builder = [cooking](ModalRoute* route) { return buildCookingDialog(route, cooking); };
    QCoro::Task<std::optional<bool>> asking = showAppDialog<bool>(this, builder);
    const std::optional<bool> closeAnyway = co_await std::move(asking);
    // A dialog that ends without an answer counts as "no", the same as Cancel.
    if (!pageStillShown(self) || !closeAnyway.value_or(false)) co_return;
  }
  if (amounts.due > 0) {
    const QList<SessionOrder> unpaid = unpaidSessionOrders(*summary);
    // All attempts from this one dialog share the record; another press of the main button starts
    // with a new, empty one.
    const auto collection = std::make_shared<CashCollection>();
    const QPointer<SessionCheckoutScreen> page(this);
    // The callback is not a coroutine itself: it passes on the page's task, whose parameters are
    // by-value copies, so the running task does not depend on what the callback captured.
    const CashConfirm collect = [page, unpaid, collection]() -> QCoro::Task<> {
      // Run from the cash dialog, which may outlive the page.
      if (!page) return nothingToCollect();
      return page->collectUnpaidInCash(unpaid, collection);
    };
    QCoro::Task<std::optional<bool>> paying = showCashPaymentDialog(this, amounts.due, collect);
    const std::optional<bool> paid = co_await std::move(paying);
    if (!pageStillShown(self) || !paid.value_or(false)) co_return;
  }
  if (!container) co_return;
  // Set only after the dialogs have been answered. From here until the reply the button shows the
  // ring and is disabled.
  busy_ = true;
  error_.reset();
  updateView();
  const std::shared_ptr<SessionCheckoutController> controller = consumer_.read(sessionCheckoutControllerProvider);
  const platform::Attempted<void> closed = co_await platform::attempt(controller->checkoutSession(sessionId));
  // Tests just that the page still exists, not that it is shown: a hidden page must also leave the
  // busy state, or its button would stay disabled.
  if (!self) co_return;
  busy_ = false;
  if (!closed) {
    // Payments already taken are not undone. Once the reloaded orders and the charge show nothing
    // due, another press skips the cash dialog and goes straight to the checkout.
    error_ = errorMessage(closed.failure(), l10nOf(this));
    updateView();
    co_return;
  }
  updateView();
  QCoro::Task<> closedMessage = showResultDialog(this, true, l10nOf(this).text(checkoutClosed));
  co_await std::move(closedMessage);
  // The user may have left the page while the result was on screen, and must not then be pulled
  // back to the tables.
  if (!pageStillShown(self)) co_return;
  if (platform::Router* router = platform::Router::of(this)) router->go(QStringLiteral("/tables"));
}

// Collects the orders first and the charge after them, and only if all the orders went through.
// With orders A, B and C where B fails, A is recorded, C and the charge are not tried, and the
// exception reaches the dialog; a retry skips A and goes on with B.
QCoro::Task<> SessionCheckoutScreen::collectUnpaidInCash(QList<SessionOrder> unpaidOrders,
                                                         std::shared_ptr<CashCollection> collection) {
  const auto self = platform::guardOf(this);
  const std::shared_ptr<SessionCheckoutController> controller = consumer_.read(sessionCheckoutControllerProvider);
  // Copied before the first wait, since the later steps use the id even when the page is gone.
  const QString sessionId = sessionId_;
  // A retry from the same dialog never collects an order, or the charge, twice.
  platform::Attempted<void> collected =
      co_await platform::attempt(controller->collectOrdersInCash(unpaidOrders, collection));
  // The guard comes first because charge_ belongs to the page. Without a summary,
  // checkoutAmounts() is asked about the charge alone.
  const bool chargeDue = self && checkoutAmounts(std::nullopt, charge_).chargeDue;
  if (collected && chargeDue && !collection->chargeCollected) {
    const platform::Attempted<std::optional<TimeCharge>> marked =
        co_await platform::attempt(controller->markTimeChargePaid(sessionId));
    if (!marked) {
      // The failure of the charge takes the place of the orders' success, so the end of the
      // function reports both kinds in the same way.
      collected = platform::Attempted<void>::failed(marked.failure());
    } else if (marked.value()) {
      collection->chargeCollected = true;
      if (self) {
        // Storing the updated charge lets the sum due and the next press count it as the service
        // now has it.
        charge_ = *marked.value();
        updateView();
      }
    }
  }
  // The session's orders reload either way; a failure goes on to the cash dialog.
  controller->refreshSessionOrders(sessionId);
  // Thrown after the reload has been asked for, so the page also catches up with the orders that
  // were collected before the failure.
  if (!collected) std::rethrow_exception(collected.failure());
}

}  // namespace corvel
