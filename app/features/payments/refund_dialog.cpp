/*
 * Asks for a refund's amount and reason, sends them through the caller's operation and reports how
 * it ended. showRefundDialog opens the dialog on a modal route and waits for the route's result;
 * submit() runs the operation under the dialog's key and either pops the route with the replay
 * flag or reopens the form after a failure. The submitting_ flag links these steps: it blocks a
 * second send and Cancel while a refund is under way.
 */
#include "app/features/payments/refund_dialog.h"

#include "app/core/errors/error_message.h"
#include "app/core/format/money_format.h"
#include "app/features/payments/max_digits_formatter.h"
#include "app/ui/app_fonts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QPointer>

namespace corvel {
namespace refund_texts {

constexpr TextPair title{"Hoàn tiền", "Issue Refund"};
constexpr TextPair amount{"Số tiền (VND)", "Amount (VND)"};
constexpr TextPair reason{"Lý do", "Reason"};
constexpr TextPair cancel{"Huỷ", "Cancel"};
constexpr TextPair refund{"Hoàn tiền", "Refund"};

}  // namespace refund_texts

RefundDialog::RefundDialog(ModalRoute* route, qint64 amount, RefundSubmit submit, QWidget* parent)
    : AppDialog(parent), route_(route), amount_(amount), submit_(std::move(submit)) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("refund-dialog"));
  setConstraints(maxWidth, maxHeight);
  setTitle(l10n.text(refund_texts::title));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 14);
  amountField_ = new AppTextField(content);
  amountField_->setObjectName(QStringLiteral("refund-amount-field"));
  amountField_->setLabel(l10n.text(refund_texts::amount));
  amountField_->setKeyboardType(KeyboardType::number);
  amountField_->setInputFormatters(moneyFieldFormatters());
  // The field starts with the whole amount, so a full refund needs no typing.
  amountField_->setText(formatSignedAmount(amount));
  column->addWidget(amountField_);
  reasonField_ = new AppTextField(content);
  reasonField_->setObjectName(QStringLiteral("refund-reason-field"));
  reasonField_->setLabel(l10n.text(refund_texts::reason));
  column->addWidget(reasonField_);
  setContent(content);

  cancel_ = new SecondaryButton(l10n.text(refund_texts::cancel));
  cancel_->setObjectName(QStringLiteral("refund-cancel"));
  cancel_->setOnPressed([this] {
    // Cancel is refused during a send, since the refund may already have been recorded and its
    // result would be lost.
    if (!submitting_ && route_) route_->dismiss();
  });
  refund_ = new PrimaryButton(l10n.text(refund_texts::refund));
  refund_->setObjectName(QStringLiteral("refund-submit"));
  refund_->setBackground(QColor::fromRgb(palette::warning));
  refund_->setOnPressed([this] { platform::spawn(this->submit(), QStringLiteral("[payments] ")); });
  setActions({cancel_, refund_});
  setPrimaryAction(refund_);
  // Runs last because it touches both buttons, which must exist by then.
  refresh();
}

// For a payment of 150000, a text parsed as 50000 sends 50000, and a text that gives no number
// sends 150000.
qint64 RefundDialog::amountToSend() const { return parseMoneyText(amountField_->text()).value_or(amount_); }

QCoro::Task<> RefundDialog::submit() {
  if (submitting_) co_return;
  // The dialog can be destroyed while the request is pending; this pointer then turns null, which
  // a bare this would not show.
  const QPointer<RefundDialog> self(this);
  const qint64 amount = amountToSend();
  const QString reason = reasonField_->text();
  submitting_ = true;
  refresh();
  // A copy in the coroutine frame, captured again by the lambda, so the operation does not depend
  // on the dialog's member staying alive.
  const RefundSubmit send = submit_;
  QCoro::Task<bool> pending = key_.runWithKey(
      [send, amount, reason](QString clientRequestId) { return send(amount, reason, clientRequestId); });
  const platform::Attempted<bool> attempted = co_await platform::attempt(std::move(pending));
  const std::exception_ptr failure = attempted.failure();
  // Empty means failure. A present false is still a success, a refund recorded just now, so the
  // test below is on presence and not on the value.
  const std::optional<bool> replayed = attempted ? std::optional<bool>(attempted.value()) : std::nullopt;
  // self is checked first because route_ is a member and may be read only while the dialog exists.
  // A route already closing takes no second result.
  if (!self || (route_ && route_->isClosing())) co_return;
  if (replayed) {
    // Held until the dialog has gone.
    if (route_) route_->pop(*replayed);
    co_return;
  }
  // Cleared only after a failure, so that the same texts can be sent again.
  submitting_ = false;
  refresh();
  showToast(this, errorMessage(failure, l10nOf(this)), false);
}

void RefundDialog::refresh() {
  setBusy(submitting_);
  cancel_->setEnabled(!submitting_);
  refund_->setEnabled(!submitting_);
}

namespace {

QWidget* buildRefundDialog(ModalRoute* route, qint64 amount, const RefundSubmit& submit) {
  return new RefundDialog(route, amount, submit, route);
}

}  // namespace

QCoro::Task<std::optional<bool>> showRefundDialog(QWidget* context, qint64 amount, RefundSubmit submit) {
  // The builder captures the amount and the operation by value, so it holds no reference to this
  // coroutine's parameters.
  ModalBuilder builder = [amount, submit](ModalRoute* route) { return buildRefundDialog(route, amount, submit); };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  co_return co_await std::move(pending);
}

}  // namespace corvel
