/*
 * Shows one block of orders as a header, a keyed list of rows and a line of actions, and runs
 * those actions as coroutines. New orders, a change of the busy flag, a locale change and the
 * consumer's callback lead to updateView(), which derives texts and visibility from orders_, the
 * permissions and the two flags. The actions take their orders from orders_ before their first
 * wait and do not write it; changed orders come back through setOrders(). The card can be
 * destroyed during a wait, so each action checks a QPointer to it before touching it again.
 */
#include "app/features/orders/table_orders_card.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/money_format.h"
#include "app/features/orders/cancel_order_sheet.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_texts.h"
#include "app/features/orders/table_cash_payment.h"
#include "app/features/orders/table_order_row.h"
#include "app/features/orders/table_orders_totals.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/tinted_label.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <memory>

namespace corvel {

namespace table_card_texts {
inline constexpr TextPair ordersCount{" đơn · ", " orders · "};
inline constexpr TextPair acceptWholeTable{"Nhận cả bàn", "Accept whole table"};
inline constexpr TextPair wholeTableReady{"Cả bàn sẵn sàng", "Whole table ready"};
inline constexpr TextPair completeWholeTable{"Hoàn thành cả bàn", "Complete whole table"};
inline constexpr TextPair payAll{"Thu tiền cả bàn", "Pay all"};
inline constexpr TextPair paid{"Đã thanh toán", "Paid"};
inline constexpr TextPair cancelOrder{"Huỷ đơn", "Cancel Order"};
inline constexpr TextPair cashRecorded{"Đã ghi nhận thanh toán tiền mặt", "Cash payment recorded"};
inline constexpr TextPair cancelTitle{"Hủy đơn của bàn?", "Cancel the table's orders?"};
inline constexpr TextPair cancelMessageStart{"Sẽ hủy ", "This will cancel "};
inline constexpr TextPair cancelMessageEnd{" đơn chưa thanh toán của bàn này và hoàn lại tồn kho.",
                                           " unpaid order(s) at this table and restore their stock."};
inline constexpr TextPair tableCancelled{"Đã hủy đơn của bàn", "Table orders cancelled"};
}  // namespace table_card_texts

// The orders the cancel sheet works through and those it has done, so that its retry goes on from
// the failed one.
struct TableCardRun {
  OrderList orders;
  // Ids of the orders whose cancel call has returned without an exception.
  QSet<QString> done;
  // Turns null when the container is destroyed, which a run that outlives the card can meet.
  QPointer<platform::ProviderContainer> container;
};

namespace {

namespace texts = table_card_texts;

constexpr int cardPadding = 14;
constexpr int cardRadius = 16;
constexpr int markSize = 34;
constexpr int headerReserve = 88;
constexpr qreal titleShare = 0.3;
constexpr qreal narrowTitleShare = 0.4;
constexpr qreal badgeShare = 0.25;
constexpr qreal subtitleShare = 0.6;
constexpr int paidCheckSize = 18;
constexpr int actionPadding = 10;
const QString cardTag = QStringLiteral("[orders] ");

// Takes the run by shared pointer, so it stays alive through the waits. An exception from one
// order leaves the loop and reaches the caller. With orders A, B and C and a failure at B, done
// holds only A; the next call with the same run skips A and goes on at B.
QCoro::Task<> cancelTableRun(std::shared_ptr<TableCardRun> run, CancelOrderChoice choice) {
  for (const Order& order : run->orders) {
    if (run->done.contains(order.id)) continue;
    // Checked again for each order, because the container can go away during the previous wait.
    if (!run->container) co_return;
    co_await run->container->notifier(liveOrdersProvider).cancelLiveOrder(order.id, choice);
    // Must stay after the wait: marked earlier, a failed order would be skipped by the retry.
    run->done.insert(order.id);
  }
}

QCoro::Task<> reloadOrdersOf(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  co_await container->notifier(liveOrdersProvider).reloadLiveOrders();
}

TextPair stepLabel(const QString& step) {
  if (step == QLatin1String("PREPARING")) return texts::acceptWholeTable;
  if (step == QLatin1String("READY")) return texts::wholeTableReady;
  // Any step other than PREPARING and READY gets the completing label.
  return texts::completeWholeTable;
}

PlainLabel* whiteLine(const QString& key, const QFont& font, QWidget* parent) {
  auto* label = new PlainLabel({}, font, palette::onAccent, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  // The label lets mouse events through, so a press on the text goes to what lies beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

// Example: with 400 available, a title of 100 and a subtitle of 200, the title stays under its cap
// of 120 and 400 - 88 - 100 - 100 = 112 remains, less than the 120 needed, so the header is
// narrow. With 420 available 127 remains and one line is enough.
bool tableHeaderIsNarrow(qreal available, qreal titleWidth, qreal subtitleWidth) {
  const qreal title = std::min(titleWidth, available * titleShare);
  return available - headerReserve - title - available * badgeShare < subtitleWidth * subtitleShare;
}

TableCardHeader::TableCardHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("table-card-header"));
  // Holds both marks in one place of the line; setContent() shows the table's number or the
  // channel icon, not both.
  mark_ = new QWidget(this);
  auto* markLayout = new QHBoxLayout(mark_);
  markLayout->setContentsMargins(0, 0, 0, 0);
  tableMark_ =
      new TintedLabel(QString(), CardStyle{.fill = palette::accentTint, .radius = 10}, palette::accentText, mark_);
  tableMark_->setObjectName(QStringLiteral("table-card-mark"));
  tableMark_->setAlignment(Qt::AlignCenter);
  tableMark_->setFixedSize(markSize, markSize);
  tableMark_->setFont(appFont(14, 800));
  channelMark_ = new IconView(QStringLiteral("delivery_dining"), 22, QColor::fromRgb(palette::accentStrong), mark_);
  channelMark_->setFixedSize(markSize, markSize);
  markLayout->addWidget(tableMark_);
  markLayout->addWidget(channelMark_);

  title_ = new ElidedLabel({}, this);
  title_->setObjectName(QStringLiteral("table-card-title"));
  title_->setMaxLines(1);
  title_->setFont(appFont(15.5, 800));
  title_->setColor(QColor::fromRgb(palette::text));
  subtitle_ = new ElidedLabel({}, this);
  subtitle_->setObjectName(QStringLiteral("table-card-subtitle"));
  subtitle_->setMaxLines(1);
  subtitle_->setFont(appFont(12.5, 500));
  subtitle_->setColor(QColor::fromRgb(palette::mutedText));
  badge_ = new StatusBadge(QStringLiteral("PENDING"), true, StatusKind::order, this);
  badge_->setObjectName(QStringLiteral("table-card-status"));

  column_ = makeColumn(this, 2);
  // Left empty here: arrange() puts the widgets in, first when setContent() runs.
  top_ = new QHBoxLayout;
  top_->setContentsMargins(0, 0, 0, 0);
  top_->setSpacing(10);
  column_->addLayout(top_);
}

void TableCardHeader::setContent(const std::optional<QString>& tableNumber, const QString& title,
                                 const QString& subtitle, const QString& status) {
  tableMark_->setVisible(tableNumber.has_value());
  channelMark_->setVisible(!tableNumber.has_value());
  if (tableNumber) tableMark_->setText(*tableNumber);
  title_->setText(title);
  subtitle_->setText(subtitle);
  badge_->setStatus(status);
  // Makes arrange() refill the line even when the new texts leave it as narrow or as wide as
  // before.
  arranged_ = false;
  arrange();
}

void TableCardHeader::arrange() {
  const qreal available = width();
  // Measures the full texts with the labels' fonts, not the labels' current widths, so that the
  // result does not depend on how the header is arranged now.
  const bool narrow = tableHeaderIsNarrow(available, QFontMetricsF(title_->font()).horizontalAdvance(title_->text()),
                                          QFontMetricsF(subtitle_->font()).horizontalAdvance(subtitle_->text()));
  title_->setMaximumWidth(static_cast<int>(available * (narrow ? narrowTitleShare : titleShare)));
  badge_->setMaximumWidth(static_cast<int>(available * badgeShare));
  // The width caps above follow each resize, but the widgets move only when the header changes
  // between its two forms or has new content.
  if (arranged_ && narrow == narrow_) return;
  arranged_ = true;
  narrow_ = narrow;
  while (top_->count() > 0) delete top_->takeAt(0);
  // The loop above deletes layout items only; the widgets remain children of the header and are
  // added again below. The subtitle may still sit in the column from the narrow form, so it is
  // taken out before it is placed anew.
  column_->removeWidget(subtitle_);
  top_->addWidget(mark_);
  top_->addWidget(title_);
  if (narrow_) {
    // Without the subtitle nothing in the line stretches, so this space pushes the badge to the
    // right edge.
    top_->addStretch(1);
    top_->addWidget(badge_, 0, Qt::AlignVCenter);
    column_->addWidget(subtitle_);
  } else {
    top_->addWidget(subtitle_, 1);
    top_->addWidget(badge_, 0, Qt::AlignVCenter);
  }
}

void TableCardHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
}

// Builds the widgets once, with the parts that are shown conditionally included, and leaves their
// texts and visibility to updateView().
TableOrdersCard::TableOrdersCard(std::optional<QString> tableNumber, std::optional<QString> channelLabel,
                                 OrderList orders, OpenOrder onOpenOrder, QWidget* parent)
    : QWidget(parent),
      tableNumber_(std::move(tableNumber)),
      channelLabel_(std::move(channelLabel)),
      orders_(ordersOnceEachOfCard(orders)),
      onOpenOrder_(std::move(onOpenOrder)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("table-orders-card"));
  // The card is drawn around surface_ at the top, so that in a grid row of taller cards it keeps its
  // own height.
  auto* outer = makeColumn(this);
  surface_ = new QWidget(this);
  outer->addWidget(surface_);
  outer->addStretch(1);
  auto* column = makeColumn(surface_, 10, cardPadding);
  header_ = new TableCardHeader(surface_);
  column->addWidget(header_);
  rows_ = new KeyedList(surface_);
  rows_->setObjectName(QStringLiteral("table-card-rows"));
  rows_->buildOnlyInView();
  rows_->setSpacing(0, 2);
  column->addWidget(rows_);

  actions_ = new QWidget(surface_);
  actions_->setObjectName(QStringLiteral("table-card-actions"));
  auto* row = new QHBoxLayout(actions_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  wholeTable_ = new PrimaryButton({}, actions_);
  wholeTable_->setObjectName(QStringLiteral("whole-table-button"));
  wholeTable_->setHorizontalPadding(actionPadding);
  // The button handlers hold a guarded pointer, so a press that arrives after the card is gone
  // does nothing.
  QPointer<TableOrdersCard> self(this);
  wholeTable_->setOnPressed([self] {
    if (self) platform::spawn(self->advanceWholeTable(), cardTag);
  });
  payAll_ = new PrimaryButton({}, actions_);
  payAll_->setObjectName(QStringLiteral("pay-all-button"));
  payAll_->setBackground(QColor::fromRgb(palette::success));
  payAll_->setButtonHeight(52);
  payAll_->setHorizontalPadding(actionPadding);
  auto* payLines = new QWidget(payAll_);
  auto* payColumn = makeColumn(payLines);
  payColumn->addWidget(whiteLine(QStringLiteral("pay-all-label"), appFont(13, 700), payLines));
  payAllAmount_ = whiteLine(QStringLiteral("pay-all-amount"), appFont(12.5, 600), payLines);
  payColumn->addWidget(payAllAmount_);
  payAll_->setChild(payLines);
  payAll_->setOnPressed([self] {
    if (self) platform::spawn(self->payTableInCash(), cardTag);
  });
  paidPill_ = new CardBox(CardStyle{.fill = palette::successPillTint, .radius = 22}, actions_);
  paidPill_->setObjectName(QStringLiteral("paid-pill"));
  paidPill_->setMinimumHeight(44);
  auto* pill = new QHBoxLayout(paidPill_);
  pill->setContentsMargins(14, 6, 14, 6);
  pill->setSpacing(6);
  pill->addStretch(1);
  paidIcon_ = new IconView(QStringLiteral("check_circle"), paidCheckSize, QColor::fromRgb(palette::success), paidPill_);
  pill->addWidget(paidIcon_);
  auto* paidText = new PlainLabel(QString(), paidPill_);
  paidText->setObjectName(QStringLiteral("paid-pill-text"));
  paidText->setFont(appFont(13.5, 700));
  paidText->setColor(QColor::fromRgb(palette::successText));
  pill->addWidget(paidText);
  pill->addStretch(1);
  // All three have the same stretch, so those visible share the width equally. The pay button and
  // the paid pill exclude each other, so at most two show at once.
  row->addWidget(wholeTable_, 1);
  row->addWidget(payAll_, 1);
  row->addWidget(paidPill_, 1);
  column->addWidget(actions_);

  cancel_ = new PrimaryButton({}, surface_);
  cancel_->setObjectName(QStringLiteral("cancel-table-button"));
  cancel_->setBackground(QColor::fromRgb(palette::danger));
  cancel_->setIconName(QStringLiteral("close"));
  cancel_->setOnPressed([self] {
    if (self) platform::spawn(self->cancelTableOrders(), cardTag);
  });
  column->addWidget(cancel_);

  // Has to come last, as it uses the widgets created above.
  updateView();
}

void TableOrdersCard::setOrders(OrderList orders) {
  // The constructor puts its orders through the same function, so the comparison below sets like
  // against like, and an unchanged list causes no update.
  OrderList once = ordersOnceEachOfCard(orders);
  if (once == orders_) return;
  orders_ = std::move(once);
  updateView();
}

void TableOrdersCard::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  // Read through consumer_, whose callback is this same method, so the permissions are watched
  // anew on each run.
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  const QString title =
      tableNumber_ ? l10n.text(order_texts::table) + *tableNumber_ : channelLabel_.value_or(QString());
  const QString subtitle =
      QString::number(orders_.size()) + l10n.text(texts::ordersCount) + formatMoney(blockTotalOfCard(orders_));
  header_->setContent(tableNumber_, title, subtitle, blockStatusOfCard(orders_));

  QPointer<TableOrdersCard> self(this);
  // The rows keep this callback, so it looks up onOpenOrder_ through the guarded pointer on each
  // tap and tolerates an empty one.
  const auto open = [self](const Order& order) {
    if (self && self->onOpenOrder_) self->onOpenOrder_(order);
  };
  // The three functions give an order's key, build its row and refresh an existing row. The key
  // depends on the id alone, so a change of status keeps the row. The cast in the last one holds
  // because the second builds nothing but TableOrderRow.
  setKeyedValues(
      *rows_, orders_, [](const Order& order) -> QString { return QStringLiteral("dong:") + order.id; },
      [this, open](const Order& order, int) { return new TableOrderRow(order, open, rows_); },
      [](QWidget* child, const Order& order, int) { static_cast<TableOrderRow*>(child)->setOrder(order); });

  const bool atTable = tableNumber_.has_value();
  const std::optional<QString> step = nextWholeTableStatus(orders_);
  const qint64 unpaid = unpaidTotalOfCard(orders_);
  // The step and the payment depend on different permissions, so one user may see either button
  // without the other.
  const bool showStep = atTable && step && permissions.contains(QStringLiteral("orders"));
  const bool showPay = atTable && permissions.contains(QStringLiteral("payments")) && unpaid > 0;
  // With the permission, an unpaid total of 50000 shows the pay button and hides the pill. At 0
  // the button goes, and the pill appears if allOrdersPaid() agrees. Without the permission the
  // button is hidden, and the pill still depends on allOrdersPaid() alone.
  const bool showPaid = atTable && !showPay && allOrdersPaid(orders_);
  actions_->setVisible(showStep || showPay || showPaid);
  wholeTable_->setVisible(showStep);
  // Without a step the button is hidden and keeps its last text.
  if (step) wholeTable_->setText(l10n.text(stepLabel(*step)));
  wholeTable_->setEnabled(!busy_);
  payAll_->setVisible(showPay);
  // Finds the label by the object name given in the constructor. The result is used unchecked and
  // findChild() returns null for an unknown name, so the two names must change together; the same
  // holds for the pill's text below.
  payAll_->findChild<QLabel*>(QStringLiteral("pay-all-label"))->setText(l10n.text(texts::payAll));
  payAllAmount_->setText(formatMoney(unpaid));
  payAll_->setEnabled(!busy_);
  paidPill_->setVisible(showPaid);
  paidPill_->findChild<QLabel*>(QStringLiteral("paid-pill-text"))->setText(l10n.text(texts::paid));
  // The check mark is made once, at the first update after a recorded payment. The pointer test
  // keeps later updates from adding another.
  if (justPaid_ && !paidCheck_) {
    paidCheck_ =
        new AnimatedCheckMark(paidCheckSize, QColor::fromRgba(AnimatedCheckMark::defaultColour), 2.5, {}, paidPill_);
    paidCheck_->setObjectName(QStringLiteral("paid-check"));
    // Index 0 is the leading stretch, so index 1 puts the check mark where the static icon was,
    // which is then hidden.
    static_cast<QHBoxLayout*>(paidPill_->layout())->insertWidget(1, paidCheck_);
    paidIcon_->hide();
  }

  // Cancelling goes with the payments permission, not the orders one, and needs at least one open
  // unpaid order.
  cancel_->setVisible(atTable && permissions.contains(QStringLiteral("payments")) &&
                      !openUnpaidOrdersOfCard(orders_).isEmpty());
  cancel_->setText(l10n.text(texts::cancelOrder));
  cancel_->setEnabled(!busy_);
}

void TableOrdersCard::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  // The update is what disables or enables the whole-table, pay and cancel buttons.
  updateView();
}

// Uses the card itself, so callers check after a wait that it still exists.
void TableOrdersCard::toastIfMounted(const QString& message, bool success) { showToast(this, message, success); }

QCoro::Task<> TableOrdersCard::advanceWholeTable() {
  const std::optional<QString> step = nextWholeTableStatus(orders_);
  // No wait lies between this test and setBusy(true), so a second press cannot start another run
  // in between.
  if (!step || busy_) co_return;
  QPointer<TableOrdersCard> self(this);
  QPointer<platform::ProviderContainer> container = platform::providerContainerOf(this);
  if (!container) co_return;
  // A list of its own, because setOrders() can replace orders_ while the loop waits.
  const OrderList moving = ordersForWholeTableStep(orders_, *step);
  setBusy(true);
  // Kept for after the try block, so that the card's existence is checked before the error is
  // shown on it.
  std::exception_ptr failure;
  try {
    // A step under way finishes its orders when the card goes; only the card's own updates stop.
    for (const Order& order : moving) {
      if (!container) co_return;
      co_await container->notifier(liveOrdersProvider).setOrderStatus(order.id, *step);
    }
    // Inside the same try block, so a failed reload is reported with a toast like a failed step.
    if (container) co_await container->notifier(liveOrdersProvider).reloadLiveOrders();
  } catch (...) {
    failure = std::current_exception();
  }
  // From here on members are used, so a destroyed card has to end the run first.
  if (!self) co_return;
  if (failure) toastIfMounted(errorMessage(failure, l10nOf(this)), false);
  setBusy(false);
}

QCoro::Task<> TableOrdersCard::payTableInCash() {
  const OrderList unpaid = unpaidOrdersOfCard(orders_);
  if (unpaid.isEmpty() || busy_) co_return;
  QPointer<TableOrdersCard> self(this);
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(this);
  // The list and the total come from the same orders_ with no wait between them, so the amount
  // belongs to the orders handed over.
  QCoro::Task<std::optional<bool>> dialog = payTableOrdersInCash(this, unpaid, unpaidTotalOfCard(orders_));
  const std::optional<bool> recorded = co_await std::move(dialog);
  // The comparison with an optional also holds for nullopt: a dialog that closed without a
  // payment, or none bound, ends here just like false.
  if (!self || recorded != true) co_return;
  // Set before the reload, so the check mark is already in the pill when the reloaded orders let
  // it show; until allOrdersPaid() holds the pill stays hidden.
  justPaid_ = true;
  updateView();
  // Goes through the container rather than the card, so the reload also runs when the card
  // disappears meanwhile; only the toast needs the card.
  co_await reloadOrdersOf(container);
  if (!self) co_return;
  toastIfMounted(l10nOf(this).text(texts::cashRecorded), true);
}

QCoro::Task<> TableOrdersCard::cancelTableOrders() {
  const OrderList open = openUnpaidOrdersOfCard(orders_);
  if (open.isEmpty() || busy_) co_return;
  QPointer<TableOrdersCard> self(this);
  // Shared with the submit function below, so that each submit from the sheet works on the same
  // list and the same set of finished ids.
  auto run = std::make_shared<TableCardRun>(TableCardRun{open, {}, platform::providerContainerOf(this)});
  setBusy(true);
  const AppLocalizations& l10n = l10nOf(this);
  // With two open orders the English text reads "This will cancel 2 unpaid order(s) at this table
  // and restore their stock."
  const QString message =
      l10n.text(texts::cancelMessageStart) + QString::number(open.size()) + l10n.text(texts::cancelMessageEnd);
  CancelOrderSubmit submit = [run](CancelOrderChoice choice) { return cancelTableRun(run, std::move(choice)); };
  QCoro::Task<std::optional<bool>> sheet =
      showCancelOrderSheet(this, std::move(submit), l10n.text(texts::cancelTitle), message);
  const std::optional<bool> cancelled = co_await std::move(sheet);
  // Comes before the check of the card on purpose: some orders may be cancelled even if the sheet
  // closed without success or the card is gone, and the list has to show that.
  co_await reloadOrdersOf(run->container);
  if (!self) co_return;
  // A sheet closed with false or without a result gives no toast, but the busy flag is cleared
  // either way.
  if (cancelled == true) toastIfMounted(l10nOf(this).text(texts::tableCancelled), true);
  setBusy(false);
}

void TableOrdersCard::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The card's own texts are written again here; the rows handle the same event themselves.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void TableOrdersCard::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // A repaint inside the card's flat middle, away from its outline and its round corners (an age
  // chip's tick), fills that part with the card's colour: the rounded outline paints the same pixels
  // there, at the cost of the whole outline.
  const QRect card = surface_->geometry().adjusted(1, 1, -1, -1);
  // Example: a surface of 300 by 200 at the origin gives a card from 1 to 298 across and 1 to 198
  // down. One band spans 18 to 281 across at full height, the other 18 to 181 down at full width.
  // Together they leave out only the four corner squares of 17 by 17.
  const int corner = cardRadius + 1;
  const QRegion flat = QRegion(card.adjusted(corner, 0, -corner, 0)) + QRegion(card.adjusted(0, corner, 0, -corner));
  // A single pixel outside the flat part is enough to paint the whole outline instead.
  if ((event->region() - flat).isEmpty()) {
    for (const QRect& part : event->region()) p.fillRect(part, QColor::fromRgb(palette::surface));
    return;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  // The inset of half a pixel centres the 1 px pen on the pixels, so the outline stays sharp and
  // inside the surface's edge.
  p.drawRoundedRect(QRectF(surface_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}

}  // namespace corvel
