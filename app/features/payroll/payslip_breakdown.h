#pragma once
// The lines of the payslip shown in full, on a white card; without lines, its gross alone.

#include "app/features/payroll/payslip.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class KeyedList;
class PlainLabel;

// A label at the left and the amount at the right; a deduction reads "−" and its amount in red.
class PayslipLineRow final : public QWidget {
  Q_OBJECT
 public:
  PayslipLineRow(const PayslipLine& line, QWidget* parent);
  void setLine(const PayslipLine& line);
  QString labelText() const;
  QString amountText() const;
  QColor amountColor() const;

 private:
  ElidedLabel* label_;
  PlainLabel* amount_;
};

class PayslipBreakdown final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipBreakdown(QWidget* parent);
  void setPayslip(const Payslip& payslip);
  KeyedList* rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  KeyedList* rows_;
};

}  // namespace corvel
