#pragma once
// The page that records that one order was paid, in cash or by bank transfer, and helps the
// cashier count the change; and the dialog that tells the collection went through.

#include "app/features/payments/pay_method.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;

namespace corvel {

class AppTextField;
class GradientButton;
class IconView;
class ModalRoute;
class BackHeader;
class KeptViewsStack;
class PlainLabel;
class PrimaryButton;
class SecondaryButton;

// The amounts a customer is likely to hand over: the total when above 0, then the smallest
// multiple strictly above the total of 50 000, 100 000, 200 000 and 500 000, without repeats,
// ascending, the first four. A multiple beyond the 64-bit range is left out.
QList<qint64> collectQuickAmounts(qint64 total);

// A choice tile of a payment method: an icon and a label, outlined in the accent when selected.
class PayMethodTile final : public PressableInkTile {
  Q_OBJECT
 public:
  static constexpr int tileHeight = 56;

  PayMethodTile(const QString& icon, QWidget* parent);

  void setLabel(const QString& label);
  QString label() const;
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void recolour();

  IconView* icon_;
  PlainLabel* label_;
  bool selected_ = false;
};

class CollectPaymentScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int columnMaxWidth = 480;
  static constexpr int confirmHeight = 52;
  static constexpr int chipGap = 8;

  CollectPaymentScreen(QString orderId, QWidget* parent);
  ~CollectPaymentScreen() override;

  const QString& orderId() const { return orderId_; }
  PayMethod method() const { return method_; }
  bool busy() const { return busy_; }
  bool collected() const { return collected_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Derived {
    std::optional<qint64> given;
    qint64 change = 0;
    bool tooLittle = false;
  };

  Derived derive(qint64 total) const;
  void updateView();
  void updateContent(qint64 total);
  void rebuildChips(qint64 total);
  void selectMethod(PayMethod method);
  void pickQuickAmount(const QString& label);
  QCoro::Task<> confirmCollected();

  QString orderId_;
  PayMethod method_ = PayMethod::cash;
  bool busy_ = false;
  bool collected_ = false;

  BackHeader* header_ = nullptr;
  KeptViewsStack* body_ = nullptr;
  QScrollArea* scroll_;
  PlainLabel* owesLabel_;
  PlainLabel* amount_;
  PlainLabel* methodLabel_;
  PayMethodTile* cashTile_;
  PayMethodTile* transferTile_;
  QWidget* cashPart_;
  AppTextField* given_;
  QWidget* chipsBox_;
  QList<QPair<qint64, SecondaryButton*>> chips_;
  std::optional<qint64> chipsTotal_;
  QWidget* changeBox_;
  PlainLabel* changeTitle_;
  PlainLabel* changeAmount_;
  GradientButton* confirm_;
  platform::Consumer consumer_;  // last: destroyed first
};

// The result after a collection: a green check, "Collected order #" with the number and, when the
// change due is above 0, the change to hand back; "Done" closes it.
class CollectedDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 380;

  CollectedDialog(ModalRoute* route, const QString& orderNumber, qint64 changeDue, QWidget* parent);
};

// Opens CollectedDialog (a tap outside does not close it); completes when it has closed.
[[nodiscard]] QCoro::Task<> showCollectedDialog(QWidget* context, QString orderNumber, qint64 changeDue);

}  // namespace corvel
