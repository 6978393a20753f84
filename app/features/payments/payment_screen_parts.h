#pragma once
// What the payment screens share: their header (back arrow and title), the way they leave, the
// limit of their money fields and the three states of their body.

#include "app/ui/text_input_formatter.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace corvel {

// Money fields take at most this many digits, so that a typed amount always fits in 64 bits.
inline constexpr int maxMoneyDigits = 15;

// Keeps at most `maximum` ASCII digits: the digits beyond the first `maximum` are dropped, any
// other character stays for the formatters after it. Grouping marks are not counted.
class MaxDigitsFormatter final : public TextInputFormatter {
 public:
  explicit MaxDigitsFormatter(int maximum) : maximum_(maximum) {}
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue, const TextEditingValue& newValue) const override;

 private:
  int maximum_;
};

// The formatters of a money field: the digit limit, then MoneyDigitsFormatter.
QList<TextInputFormatterPtr> moneyFieldFormatters();

// Gives a payment screen the app's ground.
void paintPaymentScreenGround(QWidget* page);

// Closes a payment screen: pops its route when the router can pop, else goes to "/orders".
void leavePaymentScreen(QWidget* page);

// The header of a payment screen: a back arrow that leaves the screen, and the title.
class PaymentScreenHeader final : public QWidget {
  Q_OBJECT
 public:
  // `backKey` is the element key of the back button.
  PaymentScreenHeader(const QString& backKey, QWidget* parent);

  void setTitle(const QString& title);
  QString title() const;
  QToolButton* backButton() const { return back_; }

 private:
  QToolButton* back_;
  QLabel* title_;
};

// The body of a screen by the state of its data: a centred spinner, a failure, or the content.
class PaymentStateStack final : public QWidget {
  Q_OBJECT
 public:
  PaymentStateStack(QWidget* content, QWidget* parent);

  void showLoading();
  // The failure view is made anew only when the message or the presence of a retry changes.
  void showFailure(const QString& message, std::function<void()> retry = {});
  // A view of the caller's in place of the content (the empty state), kept until replaced.
  void showOther(QWidget* view);
  void showContent();

  QWidget* current() const;

 private:
  void replace(QWidget*& slot, QWidget* view);

  QStackedLayout* stack_;
  QWidget* loading_;
  QWidget* content_;
  QWidget* failure_ = nullptr;
  QWidget* other_ = nullptr;
  QString failureMessage_;
  bool failureRetries_ = false;
};

}  // namespace corvel
