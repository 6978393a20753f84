/*
 * Shows a modal dialog for taking cash: it offers quick amounts, works out the difference between
 * the cash entered and the amount due, and runs the caller's operation on confirmation. The text
 * field is the one source of the received amount: chips write into it, and refresh derives the
 * chip selection, the difference box, the error line and the enabled states from the field, busy_
 * and error_. confirm sets busy_ before it waits, which locks the controls, then either pops the
 * route with true or stores an error and unlocks. showCashPaymentDialog opens the route and
 * returns its result.
 */
#include "app/features/payments/cash_payment_dialog.h"

#include "app/core/format/money_format.h"
#include "app/features/payments/payment_error_message.h"
#include "app/ui/app_text_field.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/text_input_formatter.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace corvel {
namespace {

constexpr TextPair dialogTitle{"Thanh toán tiền mặt", "Cash Payment"};
constexpr TextPair amountDue{"Cần thu", "Amount due"};
constexpr TextPair exact{"Đủ tiền", "Exact"};
constexpr TextPair cashReceived{"Khách đưa", "Cash received"};
constexpr TextPair cashHint{"ví dụ: 100000", "e.g. 100000"};
constexpr TextPair stillOwed{"Còn thiếu", "Still owed"};
constexpr TextPair change{"Tiền thối lại", "Change to return"};
constexpr TextPair cancelText{"Huỷ", "Cancel"};
constexpr TextPair confirmText{"Xác nhận đã nhận tiền", "Confirm Cash Received"};
constexpr TextPair couldNotRecord{"Không ghi nhận được thanh toán. Vui lòng thử lại.",
                                  "Couldn't record the payment. Please try again."};

constexpr std::array<qint64, 5> quickSteps{10000, 50000, 100000, 200000, 500000};
constexpr qsizetype quickCount = 5;
constexpr int sectionGap = 14;

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps characters such as < in a message from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

void setTextColour(QLabel* label, QRgb colour) {
  // Changes a copy of the label's own palette, so the other colour roles stay as they were.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgb(colour));
  label->setPalette(colours);
}

QFont boldFont(const QFont& base, int pixelSize) {
  QFont font = base;
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

QList<qint64> cashQuickAmounts(qint64 amount) {
  QList<qint64> values{amount};
  for (const qint64 step : quickSteps) {
    // The + 1 gives a multiple strictly above the amount, even when the amount is itself a
    // multiple. For 120000 the steps give 130000, 150000, 200000, 200000 and 500000; the repeated
    // 200000 is dropped, which leaves five values with the amount itself.
    const qint64 next = step * (amount / step + 1);
    if (!values.contains(next)) values.push_back(next);
  }
  std::sort(values.begin(), values.end());
  // Without repeats there are six values and the largest is cut: 5000 loses 500000. Repeats can
  // leave fewer than five, as 450000 does with 450000, 460000, 500000 and 600000, so min keeps
  // first() within the list.
  return values.first(std::min(quickCount, values.size()));
}

std::optional<qint64> receivedAmount(const QString& text) {
  // Uses the same formatter class as the field, so a text such as "100.000" reads as 100000.
  // toLongLong fails on an empty string, which is how a blank field becomes no amount instead of
  // zero.
  const QString digits = DigitsOnlyFormatter().formatEditUpdate({}, TextEditingValue::collapsedAtEnd(text)).text;
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

CashPaymentDialog::CashPaymentDialog(ModalRoute* route, qint64 amount, CashConfirm onConfirm, QWidget* parent)
    : AppDialog(parent), route_(route), amount_(amount), onConfirm_(std::move(onConfirm)) {
  // The route supplies the localisation when there is no parent.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("cash-payment-dialog"));
  setConstraints(maxWidth);

  auto* heading = new QWidget(this);
  auto* headingRow = new QHBoxLayout(heading);
  headingRow->setContentsMargins(0, 0, 0, 0);
  headingRow->setSpacing(10);
  headingRow->addWidget(new IconView(QStringLiteral("payments"), 24, QColor::fromRgb(palette::accent), heading));
  QLabel* titleLabel = plainLabel(l10n.text(dialogTitle), heading);
  titleLabel->setFont(boldFont(titleLabel->font(), 19));
  headingRow->addWidget(titleLabel, 1);
  setTitleWidget(heading);

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(sectionGap);

  auto* dueRow = new QHBoxLayout;
  dueRow->addWidget(plainLabel(l10n.text(amountDue), content), 1);
  QLabel* due = plainLabel(formatMoney(amount), content);
  due->setObjectName(QStringLiteral("cash-payment-due"));
  due->setFont(boldFont(due->font(), 16));
  dueRow->addWidget(due);
  column->addLayout(dueRow);

  auto* chips = new QWidget(content);
  chips->setObjectName(QStringLiteral("cash-payment-quick-amounts"));
  auto* flow = new FlowLayout(chips, chipGap, chipGap);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const qint64 value : cashQuickAmounts(amount)) {
    // The chip for the amount itself reads as exact cash; the others show their figure. The object
    // name uses the raw number, so it does not depend on language or money format.
    auto* chip = new SecondaryButton(value == amount ? l10n.text(exact) : formatMoney(value), chips);
    chip->setObjectName(QStringLiteral("cash-quick-") + QString::number(value));
    chip->setOnPressed([this, value] { pickQuickAmount(value); });
    flow->addWidget(chip);
    chips_.push_back({value, chip});
  }
  column->addWidget(chips);

  received_ = new AppTextField(content);
  received_->setObjectName(QStringLiteral("cash-payment-received"));
  received_->setLabel(l10n.text(cashReceived));
  received_->setHint(l10n.text(cashHint));
  received_->setPrefixIcon(QStringLiteral("payments"));
  received_->setKeyboardType(KeyboardType::number);
  received_->setInputFormatters({std::make_shared<DigitsOnlyFormatter>()});
  received_->setAutofocus(true);
  connect(received_, &AppTextField::changed, this, [this] { refresh(); });
  column->addWidget(received_);

  differenceBox_ = new QWidget(content);
  differenceBox_->setObjectName(QStringLiteral("cash-payment-difference"));
  differenceBox_->setAutoFillBackground(true);
  auto* differenceRow = new QHBoxLayout(differenceBox_);
  differenceRow->setContentsMargins(14, 12, 14, 12);
  differenceTitle_ = plainLabel(QString(), differenceBox_);
  differenceTitle_->setObjectName(QStringLiteral("cash-payment-difference-title"));
  differenceAmount_ = plainLabel(QString(), differenceBox_);
  differenceAmount_->setObjectName(QStringLiteral("cash-payment-difference-amount"));
  differenceAmount_->setFont(boldFont(differenceAmount_->font(), 22));
  differenceRow->addWidget(differenceTitle_, 1);
  differenceRow->addWidget(differenceAmount_);
  column->addWidget(differenceBox_);

  errorLabel_ = plainLabel(QString(), content);
  errorLabel_->setObjectName(QStringLiteral("cash-payment-error"));
  setTextColour(errorLabel_, palette::dangerText);
  column->addWidget(errorLabel_);
  setContent(content);

  cancel_ = new SecondaryButton(l10n.text(cancelText));
  cancel_->setObjectName(QStringLiteral("cash-payment-cancel"));
  cancel_->setOnPressed([this] {
    // Cancel is ignored while the operation runs; otherwise the dialog could answer false for cash
    // that is then recorded after all.
    if (!busy_ && route_) route_->pop(false);
  });
  confirm_ = new PrimaryButton(l10n.text(confirmText));
  confirm_->setObjectName(QStringLiteral("cash-payment-confirm"));
  confirm_->setIconName(QStringLiteral("check"));
  confirm_->setOnPressed([this] { platform::spawn(confirm(), QStringLiteral("[payments] ")); });
  setActions({cancel_, confirm_});
  setPrimaryAction(confirm_);
  // Must come last: it uses the chips, the field, the labels and both buttons, whose pointers have
  // no value until the lines above set them.
  refresh();
}

void CashPaymentDialog::pickQuickAmount(qint64 value) {
  if (busy_) return;
  received_->setText(QString::number(value));
  // Called directly, so the view follows the chip whether or not setText emits changed.
  refresh();
}

QCoro::Task<> CashPaymentDialog::confirm() {
  if (busy_) co_return;
  // Becomes null if the dialog is destroyed during the wait. No member may be touched after the
  // co_await until this has been checked.
  const QPointer<CashPaymentDialog> self(this);
  // Set before the first wait, so a second press returns at the test above and one attempt runs
  // onConfirm_ only once.
  busy_ = true;
  error_.reset();
  setBusy(true);
  refresh();
  // The outcome comes back as a value instead of an exception, so success and failure both pass
  // the check for a vanished dialog below.
  const auto attempted = co_await platform::attempt(onConfirm_());
  const std::exception_ptr failure = attempted.failure();
  // A route that is already closing is not popped a second time, and the outcome is then not
  // shown.
  if (!self || (route_ && route_->isClosing())) co_return;
  if (!failure) {
    // Busy until the dialog has gone.
    if (route_) route_->pop(true);
    co_return;
  }
  const AppLocalizations& l10n = l10nOf(this);
  // The dialog stays open with this message. Releasing busy_ afterwards lets the cashier press
  // confirm again, and that next attempt clears the message first.
  error_ = paymentErrorMessage(failure, l10n, l10n.text(couldNotRecord));
  busy_ = false;
  setBusy(false);
  refresh();
}

// Rewrites everything that changes from the current state, so it can be called at any time and
// repeatedly. Code that alters busy_, error_ or the field has to be followed by a call to it.
void CashPaymentDialog::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  const std::optional<qint64> received = receivedAmount(received_->text());
  for (const auto& [value, chip] : chips_) {
    // An empty optional never equals a value, so a blank field selects no chip. Typing a chip's
    // figure by hand selects it just as pressing it does.
    const bool selected = received == value;
    chip->setBackground(QColor::fromRgb(selected ? palette::accentTint : palette::surface));
    chip->setForeground(QColor::fromRgb(selected ? palette::accentText : palette::text));
    chip->setBorderColor(QColor::fromRgb(selected ? palette::accent : palette::outline));
    chip->setProperty("selected", selected);
    chip->setEnabled(!busy_);
  }
  received_->setEnabled(!busy_);
  // Hidden without an amount, because the labels inside keep the figures of the last one.
  differenceBox_->setVisible(received.has_value());
  if (received) {
    // With 120000 due, 100000 received gives -20000, shown as 20000 still owed in the danger
    // colours. 150000 gives 30000 to return, and exact cash shows a change of zero in the success
    // colours.
    const qint64 difference = *received - amount_;
    const bool owed = difference < 0;
    differenceTitle_->setText(l10n.text(owed ? stillOwed : change));
    differenceAmount_->setText(formatMoney(owed ? -difference : difference));
    const QRgb ink = owed ? palette::dangerText : palette::successText;
    setTextColour(differenceTitle_, ink);
    setTextColour(differenceAmount_, ink);
    QPalette ground = differenceBox_->palette();
    ground.setColor(QPalette::Window, QColor::fromRgb(owed ? palette::dangerTint : palette::successTint));
    differenceBox_->setPalette(ground);
  }
  errorLabel_->setVisible(error_.has_value());
  errorLabel_->setText(error_.value_or(QString()));
  cancel_->setEnabled(!busy_);
  // Depends on busy_ alone: a short or missing amount does not stop the confirmation.
  confirm_->setEnabled(!busy_);
}

namespace {

QWidget* buildCashPaymentDialog(ModalRoute* route, qint64 amount, const CashConfirm& onConfirm) {
  // The route is passed twice, first as what the buttons close and then as the parent widget.
  return new CashPaymentDialog(route, amount, onConfirm, route);
}

}  // namespace

QCoro::Task<std::optional<bool>> showCashPaymentDialog(QWidget* context, qint64 amount, CashConfirm onConfirm) {
  // The builder holds its own copies of the amount and the operation, so it does not depend on
  // this function's parameters when the route runs it.
  ModalBuilder builder = [amount, onConfirm](ModalRoute* route) {
    return buildCashPaymentDialog(route, amount, onConfirm);
  };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  co_return co_await std::move(pending);
}

}  // namespace corvel
