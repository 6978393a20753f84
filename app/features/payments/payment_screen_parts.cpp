/*
 * Builds the shared pieces of a payment screen: the digit limit of money fields, the ground, the
 * back navigation, the header and the stack of body states. The header's arrow calls
 * leavePaymentScreen on itself, which looks up the router from that widget. The stack keeps one
 * loading view and one content view for its whole life, while the failure view and the caller's
 * own view sit in slots that replace() refills.
 */
#include "app/features/payments/payment_screen_parts.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/app_fonts.h"
#include "app/ui/async_phase.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/error_retry_view.h"
#include "platform/router/router.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QToolButton>
#include <memory>

namespace corvel {
namespace {

constexpr int backIconSize = 22;
constexpr int titleSize = 19;
constexpr TextPair backLabel{"Quay lại", "Back"};
const QString fallbackLocation = QStringLiteral("/orders");

}  // namespace

TextEditingValue MaxDigitsFormatter::formatEditUpdate(const TextEditingValue&, const TextEditingValue& newValue) const {
  int digits = 0;
  QString kept;
  kept.reserve(newValue.text.size());
  // Counts digits from the left. With a maximum of 3, "1.2345" keeps 1, the dot, 2 and 3, then
  // drops 4 and 5, giving "1.23".
  for (const QChar c : newValue.text) {
    const bool digit = c >= u'0' && c <= u'9';
    if (digit && digits == maximum_) continue;
    if (digit) ++digits;
    kept.append(c);
  }
  // Characters are only ever dropped, so an equal length means nothing changed and the value goes
  // back with its selection intact. After a drop the old offsets may no longer fit the text, so
  // the caret moves to the end.
  if (kept.size() == newValue.text.size()) return newValue;
  return TextEditingValue::collapsedAtEnd(kept);
}

QList<TextInputFormatterPtr> moneyFieldFormatters() {
  return {std::make_shared<MaxDigitsFormatter>(maxMoneyDigits), std::make_shared<MoneyDigitsFormatter>()};
}

void paintPaymentScreenGround(QWidget* page) {
  page->setAutoFillBackground(true);
  // Starts from the page's current palette so that only the Window role changes.
  QPalette ground = page->palette();
  ground.setColor(QPalette::Window, QColor::fromRgb(palette::background));
  page->setPalette(ground);
}

void leavePaymentScreen(QWidget* page) {
  platform::Router* router = platform::Router::of(page);
  // A page outside any router has nowhere to go and stays as it is.
  if (!router) return;
  if (router->canPop()) {
    router->pop();
  } else {
    router->go(fallbackLocation);
  }
}

PaymentScreenHeader::PaymentScreenHeader(const QString& backKey, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(4);
  back_ = new QToolButton(this);
  back_->setObjectName(backKey);
  back_->setAutoRaise(true);
  back_->setIcon(iconOf(u"arrow_back", backIconSize, QColor::fromRgb(palette::text)));
  back_->setIconSize(QSize(backIconSize, backIconSize));
  back_->setFixedSize(44, 44);
  // The button shows only an icon, so assistive technology needs this name.
  back_->setAccessibleName(l10nOf(this).text(backLabel));
  connect(back_, &QToolButton::clicked, this, [this] { leavePaymentScreen(this); });
  row->addWidget(back_);
  title_ = new PlainLabel(QString(), appFont(titleSize, 700), palette::text, this);
  title_->setWordWrap(false);
  row->addWidget(title_, 1);
}

void PaymentScreenHeader::setTitle(const QString& title) { title_->setText(title); }

QString PaymentScreenHeader::title() const { return title_->text(); }

PaymentStateStack::PaymentStateStack(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  // QStackedLayout makes the first widget added the current one, so a new stack starts on the
  // loading view.
  loading_ = asyncStateViewFor(AsyncPhase::loading, {}, nullptr);
  stack_->addWidget(loading_);
  stack_->addWidget(content_);
}

void PaymentStateStack::showLoading() { stack_->setCurrentWidget(loading_); }

void PaymentStateStack::showFailure(const QString& message, std::function<void()> retry) {
  // Tested before the move below, which may leave the function empty.
  const bool retries = static_cast<bool>(retry);
  // Functions cannot be compared, so only the presence of a retry counts. While message and
  // presence stay the same, the view keeps the retry it was built with.
  if (!failure_ || message != failureMessage_ || retries != failureRetries_) {
    failureMessage_ = message;
    failureRetries_ = retries;
    replace(failure_, new ErrorRetryView(message, std::move(retry), std::nullopt, this));
  }
  stack_->setCurrentWidget(failure_);
}

void PaymentStateStack::showOther(QWidget* view) {
  // Without this check, showing the same view again would make replace() remove and delete the
  // view it had just added.
  if (view != other_) replace(other_, view);
  stack_->setCurrentWidget(other_);
}

void PaymentStateStack::showContent() { stack_->setCurrentWidget(content_); }

QWidget* PaymentStateStack::current() const { return stack_->currentWidget(); }

void PaymentStateStack::replace(QWidget*& slot, QWidget* view) {
  QWidget* old = slot;
  slot = view;
  stack_->addWidget(view);
  if (old) {
    stack_->removeWidget(old);
    // Deleted later, not at once, because the call may come from a handler of the old view itself,
    // such as its retry button.
    old->deleteLater();
  }
}

}  // namespace corvel
