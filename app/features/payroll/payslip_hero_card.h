#pragma once
// The payslip shown in full, on the teal gradient: its period with the "LOCKED" badge, the net pay
// in large type and the line under it.

#include "app/features/payroll/payslip.h"

#include <QWidget>

namespace corvel {

class ElidedLabel;
class PlainLabel;
class ShrinkToFitLabel;

// The outlined pill that says the period is locked.
class LockedBadge final : public QWidget {
  Q_OBJECT
 public:
  explicit LockedBadge(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class PayslipHeroCard final : public QWidget {
  Q_OBJECT
 public:
  explicit PayslipHeroCard(QWidget* parent);
  void setPayslip(const Payslip& payslip);
  QString periodText() const;
  QString netText() const;
  QString captionText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* period_;
  ShrinkToFitLabel* net_;
  PlainLabel* caption_;
};

}  // namespace corvel
