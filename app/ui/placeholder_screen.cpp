#include "app/ui/placeholder_screen.h"

#include "app/shell/scoped_localizations.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

PlaceholderScreen::PlaceholderScreen(const QString& objectName, TextPair title, QWidget* parent)
    : QWidget(parent), title_(title), titleLabel_(new QLabel), messageLabel_(new QLabel) {
  setObjectName(objectName);
  titleLabel_->setObjectName(QStringLiteral("placeholder-title"));
  messageLabel_->setObjectName(QStringLiteral("placeholder-message"));
  for (QLabel* label : {titleLabel_, messageLabel_}) {
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
  }
  QFont titleFont = titleLabel_->font();
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::Bold);
  titleLabel_->setFont(titleFont);
  titleLabel_->setStyleSheet(QStringLiteral("color: #22332F;"));
  messageLabel_->setStyleSheet(QStringLiteral("color: #657A73;"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addStretch(1);
  layout->addWidget(titleLabel_);
  layout->addWidget(messageLabel_);
  layout->addStretch(1);
  updateTexts();
}

QString PlaceholderScreen::titleText() const { return titleLabel_->text(); }

bool PlaceholderScreen::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::LocaleChange:
    case QEvent::Show:
      updateTexts();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void PlaceholderScreen::updateTexts() {
  const AppLocalizations* l10n = scopedLocalizations(this);
  if (!l10n) return;
  titleLabel_->setText(l10n->text(title_));
  messageLabel_->setText(l10n->text(placeholderNotBuiltText));
}

ForgotPasswordScreen::ForgotPasswordScreen(QString initialEmail, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("forgot-password-screen"), {"Quên mật khẩu", "Forgot password"}, parent),
      initialEmail_(std::move(initialEmail)) {}

RegisterScreen::RegisterScreen(LinkOpener openLink, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("register-screen"), {"Đăng ký", "Register"}, parent),
      openLink_(std::move(openLink)) {}

TermsConsentScreen::TermsConsentScreen(LinkOpener openLink, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("terms-consent-screen"), {"Điều khoản", "Terms"}, parent),
      openLink_(std::move(openLink)) {}

OrderDetailScreen::OrderDetailScreen(QString orderId, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("order-detail-screen"), {"Chi tiết đơn", "Order details"}, parent),
      orderId_(std::move(orderId)) {}

CollectPaymentScreen::CollectPaymentScreen(QString orderId, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("collect-payment-screen"), {"Thu tiền", "Collect payment"}, parent),
      orderId_(std::move(orderId)) {}

PaymentConfirmScreen::PaymentConfirmScreen(QString paymentId, QString orderId, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("payment-confirm-screen"), {"Xác nhận thanh toán", "Confirm payment"},
                        parent),
      paymentId_(std::move(paymentId)),
      orderId_(std::move(orderId)) {}

SessionCheckoutScreen::SessionCheckoutScreen(QString sessionId, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("session-checkout-screen"), {"Tính tiền bàn", "Table checkout"}, parent),
      sessionId_(std::move(sessionId)) {}

TableOrderScreen::TableOrderScreen(QString sessionId, QString tableLabel, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("table-order-screen"), {"Gọi món cho bàn", "Order for a table"}, parent),
      sessionId_(std::move(sessionId)),
      tableLabel_(std::move(tableLabel)) {}

}  // namespace corvel
