#pragma once
// The dialog that opens a session on a free table: the table, the number of guests (from 2, down
// to 0, no upper bound) and the hint that guests who scan the table's QR join it. It closes with
// the count, or with nothing when cancelled or dismissed.

#include "app/ui/dialogs/app_dialog.h"

#include <QAbstractButton>
#include <QString>

class QLabel;

namespace corvel {

class ModalRoute;

// The round button of the guest count: the filled kind (brand teal, white icon, faded when
// disabled) or the plain kind (light grey, dark icon, grey when disabled).
class GuestStepButton final : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int diameter = 36;

  GuestStepButton(const QString& icon, bool filled, QWidget* parent);
  QSize sizeHint() const override { return {diameter, diameter}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  bool filled_;
};

class OpenSessionDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int initialGuests = 2;

  OpenSessionDialog(ModalRoute* route, const QString& tableNumber, QWidget* parent = nullptr);

  int guestCount() const { return guests_; }

 private:
  void setGuests(int guests);

  ModalRoute* route_;
  int guests_ = initialGuests;
  QLabel* count_;
  GuestStepButton* minus_;
};

}  // namespace corvel
