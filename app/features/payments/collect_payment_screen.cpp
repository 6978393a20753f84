/*
 * Shows the screen on which a cashier collects an order's total in cash or by transfer. updateView
 * watches the order and chooses the loading, failure or content view; updateContent rewrites the
 * content from the total, the typed amount, the method and the busy_ and collected_ flags. Typing,
 * chips and method tiles all lead back to updateView. derive serves both the display and
 * confirmCollected, so the warning and the final check follow one rule. confirmCollected passes
 * the work gate, records the payment through the cashier service, refreshes the order and shows a
 * dialog; after a success it leaves the screen.
 */
#include "app/features/payments/collect_payment_screen.h"

#include "app/core/errors/error_message.h"
#include "app/core/format/money_format.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/payments/cashier_service.h"
#include "app/features/payments/max_digits_formatter.h"
#include "app/features/payments/payment_error_message.h"
#include "app/features/payments/payment_screen_frame.h"
#include "app/shell/work_gate.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/back_header.h"
#include "app/ui/button_label.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/flow_layout.h"
#include "app/ui/gradient_button.h"
#include "app/ui/icons.h"
#include "app/ui/motion/animated_check_mark.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/kept_views_stack.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>
#include <array>
#include <limits>

namespace corvel {
namespace collect_texts {

// This text and collectedOrder end in # because the order number is appended directly; changeDue
// ends in a space for the same reason, before the money figure.
constexpr TextPair title{"Thu tiền · #", "Collect · #"};
constexpr TextPair owes{"Khách cần trả", "Customer owes"};
constexpr TextPair method{"Phương thức", "Method"};
constexpr TextPair cash{"Tiền mặt", "Cash"};
constexpr TextPair transfer{"Chuyển khoản", "Bank transfer"};
constexpr TextPair gave{"Khách đưa", "Customer gave"};
constexpr TextPair tooLittle{"Khách đưa chưa đủ số cần trả.", "The amount given is less than the total due."};
constexpr TextPair change{"Tiền thối lại", "Change to return"};
constexpr TextPair confirm{"Xác nhận đã thu", "Confirm collected"};
constexpr TextPair collectedOrder{"Đã thu tiền đơn #", "Collected order #"};
constexpr TextPair changeDue{"Tiền thối lại ", "Change due "};
constexpr TextPair done{"Xong", "Done"};

}  // namespace collect_texts

namespace {

constexpr std::array<qint64, 4> collectSteps{50000, 100000, 200000, 500000};
constexpr qsizetype collectQuickCount = 4;
constexpr int collectGap = 16;
constexpr int collectSide = 16;
constexpr int collectTileRadius = 14;
constexpr int collectCheckSize = 72;
constexpr QRgb collectChangeGround = palette::successTint;
constexpr QRgb collectChangeInk = palette::successText;

// Whatever is not cash becomes TRANSFER, so a further payment method would need its own case here.
QString payMethodWord(PayMethod method) {
  return method == PayMethod::cash ? QStringLiteral("CASH") : QStringLiteral("TRANSFER");
}

// Sets both looks in full on each call, so a chip that loses its selection is also put back to the
// plain colours.
void styleQuickChip(SecondaryButton* chip, bool selected, bool enabled) {
  chip->setBackground(QColor::fromRgb(selected ? palette::accentTint : palette::surface));
  chip->setForeground(QColor::fromRgb(selected ? palette::accentText : palette::text));
  chip->setBorderColor(QColor::fromRgb(selected ? palette::accent : palette::outline));
  chip->setProperty("selected", selected);
  chip->setEnabled(enabled);
}

}  // namespace

// Offers the total, when it is above zero, and the next multiple above it of each step. For 120000
// the steps give 150000, 200000, 200000 and 500000; the repeat is dropped and four amounts remain.
// A total of 0 offers just the four steps.
QList<qint64> collectQuickAmounts(qint64 total) {
  QList<qint64> values;
  if (total > 0) values.push_back(total);
  for (const qint64 step : collectSteps) {
    const qint64 times = total / step + 1;
    // Skips a step whose next multiple would not fit in qint64. Dividing the limit tests this
    // before the multiplication could overflow.
    if (times > std::numeric_limits<qint64>::max() / step) continue;
    const qint64 next = step * times;
    if (!values.contains(next)) values.push_back(next);
  }
  std::sort(values.begin(), values.end());
  // Up to five values can be there: 30000 gives 30000, 50000, 100000, 200000 and 500000, and the
  // last is cut. 450000 gives only 450000, 500000 and 600000, so min keeps first() within the
  // list.
  return values.first(std::min(collectQuickCount, values.size()));
}

// ---- PayMethodTile ----

PayMethodTile::PayMethodTile(const QString& icon, QWidget* parent) : PressableInkTile(parent) {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(14, 0, 14, 0);
  row->setSpacing(10);
  icon_ = new IconView(icon, 22, QColor(), content);
  label_ = new PlainLabel(QString(), appFont(15, 600), palette::text, content);
  row->addWidget(icon_);
  row->addWidget(label_, 1);
  setContent(content);
  setFixedHeight(tileHeight);
  setMouseCursor(Qt::PointingHandCursor);
  // Gives the icon and label their first colours. setSelected cannot be relied on for this, since
  // it returns early when the state does not change.
  recolour();
}

void PayMethodTile::setLabel(const QString& label) {
  // The visible text and the semantic label are set together, so the two cannot drift apart.
  label_->setText(label);
  setSemanticLabel(label);
}

QString PayMethodTile::label() const { return label_->text(); }

void PayMethodTile::setSelected(bool selected) {
  // updateContent calls this on each update, keystrokes included, so an unchanged state must not
  // cause a repaint.
  if (selected == selected_) return;
  selected_ = selected;
  setProperty("selected", selected);
  recolour();
}

void PayMethodTile::recolour() {
  const QColor ink = QColor::fromRgb(selected_ ? palette::accentText : palette::text);
  icon_->setColor(QColor::fromRgb(selected_ ? palette::accent : palette::mutedText));
  label_->setColor(ink);
  // The border and fill are chosen in paintEvent, so the tile itself needs a repaint besides the
  // new icon and label colours.
  update();
}

void PayMethodTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal border = selected_ ? 2 : 1.5;
  // The pen is centred on the outline, so the box shrinks by half its width: 1 for the selected
  // border of 2, and 0.75 for 1.5. Without this the outer half of the line would be cut off at the
  // widget's edge.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setPen(QPen(QColor::fromRgb(selected_ ? palette::accent : palette::outline), border));
  QColor fill = QColor::fromRgb(selected_ ? palette::accentTint : palette::surface);
  // Hovering changes only an unselected tile, so it does not cover the tint that marks the chosen
  // method.
  if (states().testFlag(InteractionState::hovered) && !selected_) fill = QColor::fromRgb(palette::surfaceMuted);
  painter.setBrush(fill);
  painter.drawRoundedRect(box, collectTileRadius, collectTileRadius);
}

// ---- CollectPaymentScreen ----

CollectPaymentScreen::CollectPaymentScreen(QString orderId, QWidget* parent)
    : QWidget(parent), orderId_(std::move(orderId)), consumer_(this, [this] { updateView(); }) {
  // The consumer was given a callback to updateView, so a change in the watched order redraws the
  // screen without further wiring.
  setObjectName(QStringLiteral("collect-payment-screen"));
  paintPaymentScreenGround(this);
  header_ = new BackHeader(QStringLiteral("collect-pay-back"), paymentScreenFallback, this);

  auto* content = new QWidget(this);
  scroll_ = new QScrollArea(content);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport and the inner widget both leave their background unfilled, so that the ground of
  // the screen shows through the scroll area.
  scroll_->viewport()->setAutoFillBackground(false);
  auto* inner = new QWidget(scroll_);
  inner->setAutoFillBackground(false);
  scroll_->setWidget(inner);
  auto* centring = new QHBoxLayout(inner);
  centring->setContentsMargins(collectSide, 8, collectSide, collectGap);
  auto* columnBox = new QWidget(inner);
  columnBox->setMaximumWidth(columnMaxWidth);
  centring->addStretch();
  // The large stretch factor lets the column take the width first, up to its maximum. What remains
  // goes to the stretches on both sides, which centres the column on a wide screen.
  centring->addWidget(columnBox, 100);
  centring->addStretch();
  QVBoxLayout* column = makeColumn(columnBox, collectGap);

  // The amount box.
  auto* amountBox = new QWidget(columnBox);
  amountBox->setObjectName(QStringLiteral("collect-pay-amount-box"));
  amountBox->setAutoFillBackground(true);
  QPalette amountGround = amountBox->palette();
  amountGround.setColor(QPalette::Window, QColor::fromRgb(palette::accentTint));
  amountBox->setPalette(amountGround);
  QVBoxLayout* amountColumn = makeColumn(amountBox, 6, QMargins(18, 16, 18, 16));
  owesLabel_ = new PlainLabel(QString(), appFont(14, 500), palette::mutedText, amountBox);
  amount_ = new PlainLabel(QString(), appFont(32, 800), palette::text, amountBox);
  amount_->setObjectName(QStringLiteral("collect-pay-amount"));
  amountColumn->addWidget(owesLabel_);
  amountColumn->addWidget(amount_);
  column->addWidget(amountBox);

  // The method.
  methodLabel_ = new PlainLabel(QString(), appFont(14, 700), palette::text, columnBox);
  column->addWidget(methodLabel_);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(10);
  cashTile_ = new PayMethodTile(QStringLiteral("payments"), columnBox);
  cashTile_->setObjectName(QStringLiteral("collect-pay-method-cash"));
  transferTile_ = new PayMethodTile(QStringLiteral("account_balance"), columnBox);
  transferTile_->setObjectName(QStringLiteral("collect-pay-method-transfer"));
  tiles->addWidget(cashTile_, 1);
  tiles->addWidget(transferTile_, 1);
  column->addLayout(tiles);

  // Cash only: what the customer gave, the quick amounts and the change.
  cashPart_ = new QWidget(columnBox);
  QVBoxLayout* cashColumn = makeColumn(cashPart_, 12);
  given_ = new AppTextField(cashPart_);
  given_->setObjectName(QStringLiteral("collect-pay-given-field"));
  given_->setKeyboardType(KeyboardType::number);
  given_->setInputFormatters(moneyFieldFormatters());
  auto* suffix = new PlainLabel(QStringLiteral("đ"), appFont(15, 600), palette::mutedText);
  suffix->setWordWrap(false);
  suffix->setContentsMargins(0, 0, 14, 0);
  given_->setSuffix(suffix);
  // Typing goes through updateView like the other inputs, so the warning, the chip selection, the
  // change and the confirm button stay in step with the field.
  connect(given_, &AppTextField::changed, this, [this] { updateView(); });
  cashColumn->addWidget(given_);
  chipsBox_ = new QWidget(cashPart_);
  chipsBox_->setObjectName(QStringLiteral("collect-pay-quick-amounts"));
  auto* flow = new FlowLayout(chipsBox_, chipGap, chipGap);
  flow->setContentsMargins(0, 0, 0, 0);
  cashColumn->addWidget(chipsBox_);
  changeBox_ = new QWidget(cashPart_);
  changeBox_->setObjectName(QStringLiteral("collect-pay-change-box"));
  changeBox_->setAutoFillBackground(true);
  QPalette changeGround = changeBox_->palette();
  changeGround.setColor(QPalette::Window, QColor::fromRgb(collectChangeGround));
  changeBox_->setPalette(changeGround);
  auto* changeRow = new QHBoxLayout(changeBox_);
  changeRow->setContentsMargins(16, 12, 16, 12);
  changeTitle_ = new PlainLabel(QString(), appFont(14, 600), collectChangeInk, changeBox_);
  changeTitle_->setObjectName(QStringLiteral("collect-pay-change-title"));
  changeAmount_ = new PlainLabel(QString(), appFont(22, 800), collectChangeInk, changeBox_);
  changeAmount_->setObjectName(QStringLiteral("collect-pay-change-amount"));
  changeAmount_->setWordWrap(false);
  changeRow->addWidget(changeTitle_, 1);
  changeRow->addWidget(changeAmount_);
  cashColumn->addWidget(changeBox_);
  column->addWidget(cashPart_);
  column->addStretch();

  // The confirm button, under the scrolling part.
  confirm_ = new GradientButton(QString(), content);
  confirm_->setObjectName(QStringLiteral("collect-pay-confirm"));
  confirm_->setFixedHeight(confirmHeight);
  confirm_->setMaximumWidth(columnMaxWidth);
  // The button's callback cannot wait, so the coroutine is started with spawn.
  confirm_->setOnPressed([this] { platform::spawn(confirmCollected(), QStringLiteral("[payments] ")); });
  QVBoxLayout* contentColumn = makeColumn(content);
  contentColumn->addWidget(scroll_, 1);
  auto* confirmRow = new QHBoxLayout;
  confirmRow->setContentsMargins(collectSide, 8, collectSide, collectGap);
  confirmRow->addWidget(confirm_);
  contentColumn->addLayout(confirmRow);

  cashTile_->setOnPressed([this] { selectMethod(PayMethod::cash); });
  transferTile_->setOnPressed([this] { selectMethod(PayMethod::transfer); });

  body_ = new KeptViewsStack(content, this);
  QVBoxLayout* page = makeColumn(this);
  page->addWidget(header_);
  page->addWidget(body_, 1);
  // Must come last: updateView uses the header and the body, and with an order already loaded also
  // the content widgets created above.
  updateView();
}

CollectPaymentScreen::~CollectPaymentScreen() = default;

void CollectPaymentScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // body_ is created near the end of the constructor, and updateView needs it, so a locale change
  // that arrives earlier is passed over.
  if (event->type() == QEvent::LocaleChange && body_) updateView();
}

CollectPaymentScreen::Derived CollectPaymentScreen::derive(qint64 total) const {
  Derived derived;
  derived.given = parseMoneyText(given_->text());
  // Without a readable amount the change is 0, so an empty cash field is not too little and can be
  // confirmed. With a total of 120000, 100000 gives -20000 and sets tooLittle, while 150000 gives
  // 30000. A transfer is not held back by an amount left in the field, although change is still
  // computed from it.
  derived.change = derived.given ? *derived.given - total : 0;
  derived.tooLittle = method_ == PayMethod::cash && derived.change < 0;
  return derived;
}

void CollectPaymentScreen::updateView() {
  const AppLocalizations& l10n = l10nOf(this);
  // Watched, not just read, so that later changes of this order run updateView again.
  const platform::AsyncValue<Order> order = consumer_.watch(orderDetailProvider(orderId_));
  const QString number = order.hasValue() ? order.value().orderNumber : QStringLiteral("…");
  header_->setTitle(l10n.text(collect_texts::title) + number);
  // A value takes precedence over an error or a running reload, so the content stays visible while
  // the order is refreshed. The failure view needs an error, no value and no load in progress; its
  // callback invalidates the provider so that the order is loaded again.
  if (order.hasValue()) {
    updateContent(order.value().totalAmount);
    body_->showData();
  } else if (order.hasError() && !order.isLoading()) {
    body_->showFailure(errorMessage(order.error(), l10n),
                       [this] { consumer_.invalidate(orderDetailProvider(orderId_)); });
  } else {
    body_->showLoading();
  }
}

void CollectPaymentScreen::updateContent(qint64 total) {
  const AppLocalizations& l10n = l10nOf(this);
  const Derived now = derive(total);
  const bool cash = method_ == PayMethod::cash;
  owesLabel_->setText(l10n.text(collect_texts::owes));
  // Once collected, nothing is owed any more, although the order's total itself stays the same.
  amount_->setText(formatMoney(collected_ ? qint64(0) : total));
  methodLabel_->setText(l10n.text(collect_texts::method));
  cashTile_->setLabel(l10n.text(collect_texts::cash));
  transferTile_->setLabel(l10n.text(collect_texts::transfer));
  cashTile_->setSelected(cash);
  transferTile_->setSelected(!cash);
  cashTile_->setEnabled(!busy_);
  transferTile_->setEnabled(!busy_);

  cashPart_->setVisible(cash);
  given_->setLabel(l10n.text(collect_texts::gave));
  given_->setErrorText(now.tooLittle ? std::optional(l10n.text(collect_texts::tooLittle)) : std::nullopt);
  // Must run before the styling loop below, which walks chips_ and should meet the chips of the
  // current total.
  rebuildChips(total);
  // The amount in the field decides, so a figure typed by hand selects its chip as well, and an
  // empty field selects none.
  for (const auto& [value, chip] : chips_) styleQuickChip(chip, now.given == value, !busy_);
  // derive reports a change of 0 for an empty field, so the presence of an amount is tested too;
  // otherwise a change of zero would show before anything was entered.
  changeBox_->setVisible(!now.tooLittle && now.given.has_value());
  changeTitle_->setText(l10n.text(collect_texts::change));
  changeAmount_->setText(formatMoney(now.change));

  confirm_->setEnabled(!busy_ && !now.tooLittle);
  if (busy_) {
    // Updates can come several times while the payment runs, so a ring is created only when the
    // button does not hold one yet.
    if (!confirm_->label()->child()) {
      auto* ring = new ProgressRing(20, 2.5);
      ring->setColor(QColor::fromRgb(palette::onAccent));
      confirm_->setChild(ring);
    }
  } else {
    // The ring is removed before the text is set, which brings the button back from its busy look.
    if (confirm_->label()->child()) confirm_->setChild(nullptr);
    confirm_->setText(l10n.text(collect_texts::confirm));
  }
}

void CollectPaymentScreen::rebuildChips(qint64 total) {
  // With an unchanged total the chips stay. Pressing a chip leads back here through updateView,
  // and rebuilding each time would delete the very chip that is still handling the press.
  if (chipsTotal_ == total) return;
  chipsTotal_ = total;
  // Destroying a chip also takes it out of its Qt layout. The list is cleared right after, so no
  // pointer to a deleted chip remains.
  for (const auto& entry : std::as_const(chips_)) delete entry.second;
  chips_.clear();
  for (const qint64 value : collectQuickAmounts(total)) {
    const QString label = formatSignedAmount(value);
    auto* chip = new SecondaryButton(label, chipsBox_);
    chip->setObjectName(QStringLiteral("collect-pay-quick-") + QString::number(value));
    // Captures the label, not the number, so the field receives the same formatted text that the
    // chip shows; derive parses it back into the amount.
    chip->setOnPressed([this, label] { pickQuickAmount(label); });
    chipsBox_->layout()->addWidget(chip);
    chips_.push_back({value, chip});
  }
}

void CollectPaymentScreen::selectMethod(PayMethod method) {
  // Ignored while busy, so the screen keeps showing the method under which the payment is being
  // recorded.
  if (busy_) return;
  method_ = method;
  updateView();
}

void CollectPaymentScreen::pickQuickAmount(const QString& label) {
  if (busy_) return;
  given_->setText(label);
  updateView();
}

QCoro::Task<> CollectPaymentScreen::confirmCollected() {
  if (busy_) co_return;
  // The screen and the container can both disappear during a wait. They are held weakly and
  // checked after it, before either is used again.
  const QPointer<CollectPaymentScreen> self(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  QCoro::Task<bool> gate = mayStartWork(this, *container);
  const bool mayGo = co_await std::move(gate);
  // busy_ is tested a second time because it is set only after the gate: two quick presses can
  // both be waiting there, and the later one has to stop here.
  if (!mayGo || !self || !container || busy_) co_return;
  // Read after the gate, so a change of the order during that wait is taken in. The id, the number
  // and the total all come from this one value.
  const platform::AsyncValue<Order> order = container->read(orderDetailProvider(orderId_));
  if (!order.hasValue()) co_return;
  const QString id = order.value().id;
  const QString number = order.value().orderNumber;
  const qint64 total = order.value().totalAmount;
  const Derived now = derive(total);
  // Repeats the rule that disables the button, because the total, the field or the method may have
  // changed during the gate's wait.
  if (now.tooLittle) co_return;
  // Fixed before the payment starts, so the dialog shows this figure even if the order reloads
  // meanwhile. If 150000 is still in the field for a 120000 order paid by transfer, now.change is
  // 30000 but the change due is 0.
  const qint64 changeDue = method_ == PayMethod::cash ? now.change : 0;

  // No wait lies between the second busy_ test and this line, so another press cannot start a
  // collection in between.
  busy_ = true;
  updateView();
  const std::shared_ptr<CashierService> cashier = container->read(cashierServiceProvider);
  QCoro::Task<> collect = cashier->collectOrder(id, total, payMethodWord(method_));
  // A failure comes back as a value, so the code below can release busy_ and refresh the order in
  // both cases.
  const auto attempted = co_await platform::attempt(std::move(collect));
  const std::exception_ptr failure = attempted.failure();
  if (!self || !container) co_return;
  busy_ = false;
  // The order detail shows the server's payment status again, the value kept meanwhile.
  container->refresh(orderDetailProvider(orderId_));
  if (!failure) {
    // Set before the update, so the amount owed already reads zero behind the dialog.
    collected_ = true;
    updateView();
    QCoro::Task<> result = showCollectedDialog(this, number, changeDue);
    co_await std::move(result);
    // The screen is left only after the dialog has closed, and it may have been destroyed while
    // the dialog was open.
    if (self) leavePaymentScreen(self);
    co_return;
  }
  // busy_ is already off here, so this brings back the confirm button. The method and the typed
  // amount are kept for another attempt.
  updateView();
  QCoro::Task<> shown = showResultDialog(this, false, paymentErrorMessage(failure, l10nOf(this)));
  co_await std::move(shown);
}

// ---- CollectedDialog ----

CollectedDialog::CollectedDialog(ModalRoute* route, const QString& orderNumber, qint64 changeDue, QWidget* parent)
    : AppDialog(parent) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("collect-pay-result-dialog"));
  setConstraints(maxWidth);

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 12);
  column->addWidget(new AnimatedCheckMark(collectCheckSize), 0, Qt::AlignHCenter);
  auto* title =
      new PlainLabel(l10n.text(collect_texts::collectedOrder) + orderNumber, appFont(19, 700), palette::text, content);
  title->setObjectName(QStringLiteral("collect-pay-result-title"));
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  // An exact payment, a transfer and a cash payment without an entered amount all arrive with 0
  // and get no change line.
  if (changeDue > 0) {
    auto* change = new PlainLabel(l10n.text(collect_texts::changeDue) + formatMoney(changeDue), appFont(16, 600),
                                  collectChangeInk, content);
    change->setObjectName(QStringLiteral("collect-pay-result-change"));
    change->setAlignment(Qt::AlignCenter);
    column->addWidget(change);
  }
  setContent(content);

  auto* done = new PrimaryButton(l10n.text(collect_texts::done));
  done->setObjectName(QStringLiteral("collect-pay-result-done"));
  // Held weakly, so a press after the route has gone does nothing.
  QPointer<ModalRoute> owner(route);
  done->setOnPressed([owner] {
    if (owner) owner->pop(true);
  });
  setActions({done});
}

namespace {

QWidget* buildCollectedDialog(ModalRoute* route, const QString& orderNumber, qint64 changeDue) {
  return new CollectedDialog(route, orderNumber, changeDue, route);
}

}  // namespace

QCoro::Task<> showCollectedDialog(QWidget* context, QString orderNumber, qint64 changeDue) {
  ModalBuilder builder = [orderNumber, changeDue](ModalRoute* route) {
    return buildCollectedDialog(route, orderNumber, changeDue);
  };
  // The result is dropped because the caller only needs to know that the dialog has closed, not
  // how.
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  (void)co_await std::move(pending);
}

}  // namespace corvel
