#pragma once
// Which payslip the page shows in full and which it lists to switch to. A payslip is picked by its
// id; one without an id is picked by its position, so that several without an id are each
// reachable and none hides another.

#include "app/features/payroll/payslip.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// What picks the payslip at `index`: "id:" and its id, or "pos:" and the index when its id is empty.
QString payslipPickKey(const QList<Payslip>& payslips, qsizetype index);

struct PayslipChoice {
  qsizetype shown = -1;     // -1 for an empty list
  QList<qsizetype> others;  // in list order
  bool latest = false;      // the shown one is the first of the list (by id, by position without one)
};

// shown: the payslip `picked` names, else the first. others: with an id, every payslip whose id
// differs from it; without, every other position.
PayslipChoice choosePayslip(const QList<Payslip>& payslips, const std::optional<QString>& picked);

}  // namespace corvel
