/*
 * Turns a stored pick into list positions. payslipPickKey makes the key of a payslip, and
 * choosePayslip later resolves that key against the current list, which may have been reloaded
 * since, falling back to the first payslip when nothing matches. The two prefixes keep ids and
 * positions apart: an id of "pos:1" becomes "id:pos:1".
 */
#include "app/features/payroll/payslip_choice.h"

namespace corvel {
namespace {

const QString payslipIdPrefix = QStringLiteral("id:");
const QString payslipPositionPrefix = QStringLiteral("pos:");

qsizetype pickedPayslipIndex(const QList<Payslip>& payslips, const QString& picked) {
  if (picked.startsWith(payslipPositionPrefix)) {
    bool ok = false;
    const qsizetype index = picked.mid(payslipPositionPrefix.size()).toLongLong(&ok);
    // A position is honoured only while the payslip there still has no id. With three payslips,
    // "pos:5" gives 0, and so does "pos:1" once the second has an id.
    if (ok && index >= 0 && index < payslips.size() && payslips[index].id.isEmpty()) return index;
    return 0;
  }
  for (qsizetype i = 0; i < payslips.size(); ++i) {
    if (!payslips[i].id.isEmpty() && payslipIdPrefix + payslips[i].id == picked) return i;
  }
  return 0;
}

}  // namespace

// The index must lie within the list; it is not checked here.
QString payslipPickKey(const QList<Payslip>& payslips, qsizetype index) {
  const QString& id = payslips[index].id;
  return id.isEmpty() ? payslipPositionPrefix + QString::number(index) : payslipIdPrefix + id;
}

PayslipChoice choosePayslip(const QList<Payslip>& payslips, const std::optional<QString>& picked) {
  PayslipChoice choice;
  if (payslips.isEmpty()) return choice;
  choice.shown = picked ? pickedPayslipIndex(payslips, *picked) : 0;
  const QString& shownId = payslips[choice.shown].id;
  for (qsizetype i = 0; i < payslips.size(); ++i) {
    // Comparing by id also leaves out repeats of the shown payslip: ids A, B, A with the first
    // shown list only position 1.
    const bool same = shownId.isEmpty() ? i == choice.shown : payslips[i].id == shownId;
    if (!same) choice.others.append(i);
  }
  choice.latest = shownId.isEmpty() ? choice.shown == 0 : shownId == payslips.first().id;
  return choice;
}

}  // namespace corvel
