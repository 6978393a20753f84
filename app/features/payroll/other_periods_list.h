#pragma once
// The payslips not shown in full, under "Previous periods" (vi "Kỳ trước") or "Other periods" (vi
// "Kỳ khác"); a tap on one shows it in full.

#include "app/features/payroll/payslip.h"
#include "app/ui/pressable_ink_tile.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace corvel {

class ElidedLabel;
class KeyedList;
class PlainLabel;

// One period: its label, its net pay and a chevron; tinted while hovered.
class OtherPeriodRow final : public PressableInkTile {
  Q_OBJECT
 public:
  OtherPeriodRow(const Payslip& payslip, std::function<void()> onPick, QWidget* parent);
  void setPayslip(const Payslip& payslip, std::function<void()> onPick);
  QString labelText() const;
  QString netText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void onStatesChanged(InteractionStates states) override;

 private:
  ElidedLabel* label_;
  PlainLabel* net_;
};

class OtherPeriodsList final : public QWidget {
  Q_OBJECT
 public:
  // Picks the payslip of a pick key (payslipPickKey).
  using Pick = std::function<void(const QString& pickKey)>;

  explicit OtherPeriodsList(QWidget* parent);
  // `others` are positions in `payslips`; none hides the whole list, title included.
  void setPeriods(const QList<Payslip>& payslips, const QList<qsizetype>& others, bool latest, const Pick& pick);
  QString titleText() const;
  KeyedList* rows() const { return rows_; }

 private:
  PlainLabel* title_;
  KeyedList* rows_;
};

}  // namespace corvel
