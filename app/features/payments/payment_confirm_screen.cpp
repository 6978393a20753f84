/*
 * Shows one payment of an order and lets a permitted cashier confirm or refund it. The consumer
 * runs updateView when the watched payments or permissions change; updateView picks the view and
 * hands a found payment to showPayment, which keeps it in shown_ and decides which controls
 * appear. The buttons act on shown_ and start a coroutine: confirmWith for cash and for typed
 * transaction ids, runRefund for refunds. The page can be destroyed while either waits, so both
 * test a QPointer before touching members again.
 */
#include "app/features/payments/payment_confirm_screen.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/features/payments/cashier_service.h"
#include "app/features/payments/payment_error_message.h"
#include "app/features/payments/payment_screen_frame.h"
#include "app/features/payments/payments_providers.h"
#include "app/features/payments/refund_dialog.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/back_header.h"
#include "app/ui/button_label.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/empty_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/surface_card.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>

namespace corvel {
namespace confirm_texts {

constexpr TextPair title{"Xác nhận thanh toán", "Payment Confirm"};
constexpr TextPair notFound{"Không tìm thấy thanh toán.", "Payment not found."};
constexpr TextPair details{"Chi tiết thanh toán", "Payment Details"};
constexpr TextPair paymentId{"Mã thanh toán", "Payment ID"};
constexpr TextPair amount{"Số tiền", "Amount"};
constexpr TextPair method{"Phương thức", "Method"};
constexpr TextPair created{"Tạo lúc", "Created"};
constexpr TextPair status{"Trạng thái:", "Status:"};
constexpr TextPair cashNote{"Thu tiền mặt từ khách, sau đó xác nhận để đánh dấu đơn này đã thanh toán.",
                            "Collect the cash from the customer, then confirm to mark this order as paid."};
constexpr TextPair confirmCash{"Xác nhận đã nhận tiền", "Confirm Cash Received"};
constexpr TextPair transaction{"Mã giao dịch", "Transaction ID"};
constexpr TextPair transactionHint{"ví dụ: TXN-123456", "e.g. TXN-123456"};
constexpr TextPair confirmPayment{"Xác nhận thanh toán", "Confirm Payment"};
constexpr TextPair transactionRequired{"Vui lòng nhập mã giao dịch", "Transaction ID required"};
constexpr TextPair issueRefund{"Hoàn tiền", "Issue Refund"};
constexpr TextPair confirmed{"Đã xác nhận thanh toán", "Payment confirmed"};
constexpr TextPair replayed{"Lượt hoàn tiền này đã được ghi ở lần bấm trước — không hoàn thêm.",
                            "This refund was already recorded on the previous attempt — nothing extra was refunded."};
constexpr TextPair refunded{"Đã hoàn tiền", "Refund issued"};

}  // namespace confirm_texts

namespace {

constexpr int confirmSide = 16;
constexpr int confirmRowGap = 10;
constexpr QRgb cashNoteGround = palette::successTint;
constexpr QRgb cashNoteInk = palette::successText;
// The entry that must be among the watched permissions before the confirm and refund controls
// appear.
const QString paymentsPermission = QStringLiteral("payments");

// A busy button shows a ring in place of its icon and text.
void showButtonBusy(PrimaryButton* button, bool busy) {
  // The child tells whether the ring is already there, so repeated updates during one wait keep
  // the same ring instead of starting a new one.
  if (busy && !button->label()->child()) {
    auto* ring = new ProgressRing(18, 2);
    button->setChild(ring);
  } else if (!busy && button->label()->child()) {
    button->setChild(nullptr);
  }
  button->setEnabled(!busy);
}

// A free coroutine rather than a coroutine lambda: its by-value parameters live in the coroutine
// frame, while a lambda's captures would go with the lambda object even if the task were still
// suspended.
QCoro::Task<bool> refundThrough(std::shared_ptr<CashierService> cashier, QString paymentId, qint64 amount,
                                QString reason, QString clientRequestId) {
  co_return co_await cashier->refund(std::move(paymentId), amount, std::move(reason), std::move(clientRequestId));
}

}  // namespace

// ---- PaymentDetailRow ----

PaymentDetailRow::PaymentDetailRow(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  label_ = new PlainLabel(QString(), appFont(14, 500), palette::mutedText, this);
  label_->setWordWrap(false);
  value_ = new PlainLabel(QString(), appFont(14, 600), palette::text, this);
  value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(label_, 0, Qt::AlignTop);
  // The value takes the spare width and may run over several lines; the label is aligned to the
  // top so that it stays level with the first.
  row->addWidget(value_, 1);
}

void PaymentDetailRow::setTexts(const QString& label, const QString& value) {
  // The separator becomes part of the label's text, so after setTexts("Amount", ...) label()
  // returns "Amount: ".
  label_->setText(label + QStringLiteral(": "));
  value_->setText(value);
}

QString PaymentDetailRow::label() const { return label_->text(); }

QString PaymentDetailRow::value() const { return value_->text(); }

// ---- PaymentConfirmScreen ----

PaymentConfirmScreen::PaymentConfirmScreen(QString paymentId, QString orderId, QWidget* parent)
    : QWidget(parent),
      paymentId_(std::move(paymentId)),
      orderId_(std::move(orderId)),
      consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("payment-confirm-screen"));
  paintPaymentScreenGround(this);
  const AppLocalizations& l10n = l10nOf(this);
  header_ = new BackHeader(QStringLiteral("payment-confirm-back"), paymentScreenFallback, this);
  header_->setTitle(l10n.text(confirm_texts::title));

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, which goes with the horizontal scroll bar being off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Neither the viewport nor the inner widget fills its background, so the ground set on the page
  // shows around the card.
  scroll->viewport()->setAutoFillBackground(false);
  auto* inner = new QWidget(scroll);
  inner->setAutoFillBackground(false);
  scroll->setWidget(inner);
  auto* centring = new QHBoxLayout(inner);
  centring->setContentsMargins(confirmSide, 8, confirmSide, confirmSide);

  auto* cardContent = new QWidget(inner);
  QVBoxLayout* column = makeColumn(cardContent, confirmRowGap);
  // The card's texts start empty. showPayment sets them on each update, so a language change needs
  // no second path.
  cardTitle_ = new PlainLabel(QString(), appFont(18, 700), palette::text, cardContent);
  column->addWidget(cardTitle_);
  idRow_ = new PaymentDetailRow(cardContent);
  idRow_->setObjectName(QStringLiteral("payment-detail-id"));
  amountRow_ = new PaymentDetailRow(cardContent);
  amountRow_->setObjectName(QStringLiteral("payment-detail-amount"));
  methodRow_ = new PaymentDetailRow(cardContent);
  methodRow_->setObjectName(QStringLiteral("payment-detail-method"));
  createdRow_ = new PaymentDetailRow(cardContent);
  createdRow_->setObjectName(QStringLiteral("payment-detail-created"));
  for (PaymentDetailRow* row : {idRow_, amountRow_, methodRow_, createdRow_}) column->addWidget(row);

  auto* statusRow = new QHBoxLayout;
  statusRow->setSpacing(8);
  statusLabel_ = new PlainLabel(QString(), appFont(14, 500), palette::mutedText, cardContent);
  statusLabel_->setWordWrap(false);
  badge_ = new StatusBadge(QString(), false, StatusKind::payment, cardContent);
  badge_->setObjectName(QStringLiteral("payment-status-badge"));
  statusRow->addWidget(statusLabel_);
  statusRow->addWidget(badge_);
  statusRow->addStretch();
  column->addLayout(statusRow);

  cashNote_ = new QWidget(cardContent);
  cashNote_->setObjectName(QStringLiteral("payment-cash-note"));
  cashNote_->setAutoFillBackground(true);
  QPalette noteGround = cashNote_->palette();
  noteGround.setColor(QPalette::Window, QColor::fromRgb(cashNoteGround));
  cashNote_->setPalette(noteGround);
  auto* noteRow = new QHBoxLayout(cashNote_);
  noteRow->setContentsMargins(12, 10, 12, 10);
  noteRow->setSpacing(10);
  noteRow->addWidget(new IconView(QStringLiteral("payments"), 20, QColor::fromRgb(cashNoteInk), cashNote_), 0,
                     Qt::AlignTop);
  cashNoteText_ = new PlainLabel(QString(), appFont(13.5, 500), cashNoteInk, cashNote_);
  noteRow->addWidget(cashNoteText_, 1);
  column->addWidget(cashNote_);

  confirmCash_ = new PrimaryButton(QString(), cardContent);
  confirmCash_->setObjectName(QStringLiteral("payment-confirm-cash"));
  confirmCash_->setIconName(QStringLiteral("check"));
  // A cash payment has no typed id, so the fixed text "CASH" goes to confirmWith in its place.
  // Without a shown payment the press does nothing.
  confirmCash_->setOnPressed([this] {
    if (shown_) platform::spawn(confirmWith(shown_->id, QStringLiteral("CASH")), QStringLiteral("[payments] "));
  });
  column->addWidget(confirmCash_);

  transaction_ = new AppTextField(cardContent);
  transaction_->setObjectName(QStringLiteral("payment-transaction-field"));
  column->addWidget(transaction_);
  confirmPayment_ = new PrimaryButton(QString(), cardContent);
  confirmPayment_->setObjectName(QStringLiteral("payment-confirm-payment"));
  confirmPayment_->setIconName(QStringLiteral("check"));
  confirmPayment_->setOnPressed([this] { confirmTyped(); });
  column->addWidget(confirmPayment_);

  refund_ = new SecondaryButton(QString(), cardContent);
  refund_->setObjectName(QStringLiteral("payment-refund"));
  refund_->setIconName(QStringLiteral("undo"));
  refund_->setForeground(QColor::fromRgb(palette::warning));
  refund_->setBorderColor(QColor::fromRgb(palette::warning));
  // The id and amount are copied out of shown_ at the press, so a later update of shown_ doesn't
  // alter a refund dialog already under way.
  refund_->setOnPressed([this] {
    if (shown_) platform::spawn(runRefund(shown_->id, shown_->amount), QStringLiteral("[payments] "));
  });
  column->addWidget(refund_);

  auto* card = new SurfaceCard(cardContent, 20, inner);
  card->setObjectName(QStringLiteral("payment-card"));
  card->setMaximumWidth(cardMaxWidth);
  // The spacers have stretch 0 against the card's 100: the card grows first, up to cardMaxWidth,
  // and the width left over is split between the two sides to centre it.
  centring->addStretch();
  centring->addWidget(card, 100, Qt::AlignTop);
  centring->addStretch();

  // The scroll area is the stack's data view, the one that showData brings back after loading, a
  // failure or the empty state.
  body_ = new KeptViewsStack(scroll, this);
  QVBoxLayout* page = makeColumn(this);
  page->addWidget(header_);
  page->addWidget(body_, 1);
  // Comes last because updateView uses the header, the stack and the card's widgets. It also makes
  // the first watch calls, which subscribe the page to its providers.
  updateView();
}

PaymentConfirmScreen::~PaymentConfirmScreen() = default;

// A locale change that arrives while body_ is still null is passed over, since updateView could
// not run yet; the constructor's own updateView reads the language then in force.
void PaymentConfirmScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LocaleChange || !body_) return;
  // The empty state is made anew in the new language when it is shown next.
  notFound_ = nullptr;
  updateView();
}

void PaymentConfirmScreen::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  header_->setTitle(l10n.text(confirm_texts::title));
  // Without an order there is nothing to ask for.
  if (orderId_.isEmpty()) {
    showNotFound();
    return;
  }
  // Both watches run before any branch is chosen, so the page stays subscribed to the payments and
  // the permissions whichever view it ends up showing.
  const platform::AsyncValue<QList<Payment>> payments = consumer_.watch(orderPaymentsProvider(orderId_));
  const bool mayAct = consumer_.watch(permissionsProvider).contains(paymentsPermission);
  // A value is tested before an error or a running load, so a payment that is already known stays
  // on screen while the list reloads.
  if (payments.hasValue()) {
    // Only the payment asked for: never another payment of the order in its place.
    for (const Payment& payment : payments.value()) {
      if (payment.id == paymentId_) {
        showPayment(payment, mayAct);
        body_->showData();
        return;
      }
    }
    // The list is known but lacks this id. Clearing shown_ also disarms the button handlers, which
    // do nothing without it.
    shown_.reset();
    showNotFound();
  } else if (payments.hasError() && !payments.isLoading()) {
    // Reached only when no load is running: an error with a retry in progress falls through to the
    // loading view instead.
    shown_.reset();
    body_->showFailure(errorMessage(payments.error(), l10n));
  } else {
    body_->showLoading();
  }
}

// The empty state is made on first need and then reused until changeEvent clears the pointer, so
// repeated updates don't pile up views in the stack.
void PaymentConfirmScreen::showNotFound() {
  if (!notFound_) {
    notFound_ = new EmptyStateView(l10nOf(this).text(confirm_texts::notFound), QStringLiteral("receipt_long"),
                                   std::nullopt, false, body_);
    notFound_->setObjectName(QStringLiteral("payment-not-found"));
  }
  body_->showOther(notFound_);
}

void PaymentConfirmScreen::showPayment(const Payment& payment, bool mayAct) {
  const AppLocalizations& l10n = l10nOf(this);
  // A copy, because the argument refers into updateView's local list, while the button handlers
  // need the id and amount after that list has gone.
  shown_ = payment;
  cardTitle_->setText(l10n.text(confirm_texts::details));
  idRow_->setTexts(l10n.text(confirm_texts::paymentId), payment.id);
  amountRow_->setTexts(l10n.text(confirm_texts::amount), formatMoney(payment.amount));
  methodRow_->setTexts(l10n.text(confirm_texts::method), payment.method.toUpper());
  createdRow_->setTexts(l10n.text(confirm_texts::created), formatDateTimeShort(payment.createdAt));
  statusLabel_->setText(l10n.text(confirm_texts::status));
  badge_->setStatus(payment.status);

  // The status is compared exactly, the method without regard to case. "PENDING" with "Cash"
  // offers the cash confirmation, "PENDING" with "TRANSFER" or an empty method offers the
  // transaction field, and "PAID" offers the refund. With another status no control is shown.
  const bool pending = payment.status == QLatin1String("PENDING");
  const bool cash = pending && payment.method.toLower() == QLatin1String("cash");
  const bool other = pending && !cash;
  const bool paid = payment.status == QLatin1String("PAID");
  cashNote_->setVisible(mayAct && cash);
  cashNoteText_->setText(l10n.text(confirm_texts::cashNote));
  confirmCash_->setVisible(mayAct && cash);
  confirmCash_->setText(l10n.text(confirm_texts::confirmCash));
  // busy_ drives both confirm buttons, since both lead to confirmWith; only the one that fits the
  // method is visible.
  showButtonBusy(confirmCash_, busy_);
  transaction_->setVisible(mayAct && other);
  transaction_->setLabel(l10n.text(confirm_texts::transaction));
  transaction_->setHint(l10n.text(confirm_texts::transactionHint));
  confirmPayment_->setVisible(mayAct && other);
  confirmPayment_->setText(l10n.text(confirm_texts::confirmPayment));
  showButtonBusy(confirmPayment_, busy_);
  refund_->setVisible(mayAct && paid);
  refund_->setText(l10n.text(confirm_texts::issueRefund));
}

// Handles the typed confirmation. Outer spaces are cut first, so " TXN-1 " is sent as "TXN-1" and
// a field of spaces only gets the toast, with no request made.
void PaymentConfirmScreen::confirmTyped() {
  if (!shown_ || busy_) return;
  const QString transactionId = transaction_->text().trimmed();
  if (transactionId.isEmpty()) {
    showToast(this, l10nOf(this).text(confirm_texts::transactionRequired), false);
    return;
  }
  platform::spawn(confirmWith(shown_->id, transactionId), QStringLiteral("[payments] "));
}

// The parameters are taken by value because the coroutine goes on after the press handler has
// returned, when references to shown_ or to the field's text could be stale.
QCoro::Task<> PaymentConfirmScreen::confirmWith(QString paymentId, QString transactionId) {
  // The cash handler doesn't test busy_ itself, so this stops a second confirmation while one is
  // running.
  if (busy_) co_return;
  const QPointer<PaymentConfirmScreen> self(this);
  // The container is guarded apart from the page, as the refresh after a failure needs it even
  // when the page no longer exists.
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  // The page may go while the write runs: what is needed after it is copied first.
  const QString orderId = orderId_;
  busy_ = true;
  // Puts the ring up and disables the buttons before the first suspension.
  updateView();
  const std::shared_ptr<CashierService> cashier = container->read(cashierServiceProvider);
  QCoro::Task<> confirm = cashier->confirmPayment(std::move(paymentId), std::move(transactionId));
  // The attempt hands an exception back as a value, so the failure path below can run as ordinary
  // code and restore the page. A null failure means the write succeeded.
  const auto attempted = co_await platform::attempt(std::move(confirm));
  const std::exception_ptr failure = attempted.failure();
  if (!failure) {
    // Busy until the screen has gone.
    if (!self) co_return;
    showToast(this, l10nOf(this).text(confirm_texts::confirmed), true);
    leavePaymentScreen(this);
    co_return;
  }
  // The card reloads with the server's state; the shown payment stays meanwhile.
  if (container) container->refresh(orderPaymentsProvider(orderId));
  // The refresh above uses only the container and the copied order id, so it comes before this
  // test and also runs for a closed page. From here on members are used.
  if (!self) co_return;
  showToast(this, paymentErrorMessage(failure, l10nOf(this)), false);
  busy_ = false;
  // Takes the ring down and enables the buttons, so the cashier can try again.
  updateView();
}

QCoro::Task<> PaymentConfirmScreen::runRefund(QString paymentId, qint64 amount) {
  // Set until the dialog has closed, so a second press on the refund button can't open another
  // dialog over the first.
  if (refundOpen_) co_return;
  refundOpen_ = true;
  const QPointer<PaymentConfirmScreen> self(this);
  const std::shared_ptr<CashierService> cashier = consumer_.container().read(cashierServiceProvider);
  // Captures the cashier and the id but not the page, so a submission from the dialog doesn't
  // depend on the page still being there.
  RefundSubmit submit = [cashier, paymentId](qint64 refundAmount, QString reason, QString clientRequestId) {
    return refundThrough(cashier, paymentId, refundAmount, std::move(reason), std::move(clientRequestId));
  };
  std::optional<bool> replayed;
  try {
    QCoro::Task<std::optional<bool>> dialog = showRefundDialog(this, amount, std::move(submit));
    replayed = co_await std::move(dialog);
  } catch (...) {
    // Without this reset an exception from the dialog would leave the flag set, and the refund
    // button would do nothing for the rest of the page's life.
    if (self) refundOpen_ = false;
    throw;
  }
  if (!self) co_return;
  refundOpen_ = false;
  // No value means the dialog closed without a refund: the page stays open and nothing is
  // announced.
  if (!replayed) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  // True means the refund had already been recorded by an earlier attempt, false that it was made
  // now. Both count as success and leave the page.
  showToast(this, l10n.text(*replayed ? confirm_texts::replayed : confirm_texts::refunded), true);
  leavePaymentScreen(this);
}

}  // namespace corvel
