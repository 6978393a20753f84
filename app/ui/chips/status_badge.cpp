/*
 * Looks up the label and tone of a status word and shows them as a StatusChip. A new status or a
 * language change builds a fresh chip and passes it to the swap, rather than altering the one on
 * show.
 */
#include "app/ui/chips/status_badge.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/chips/animated_chip_swap.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/chips/status_labels.h"

#include <QEvent>
#include <QVBoxLayout>

namespace corvel {

StatusBadge::StatusBadge(const QString& status, bool dense, StatusKind kind, QWidget* parent)
    : QWidget(parent), status_(status), dense_(dense), kind_(kind) {
  setObjectName(QStringLiteral("status-badge"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  swap_ = new AnimatedChipSwap(nullptr, Qt::AlignCenter, this);
  layout->addWidget(swap_);
  swap_->setChild(buildChip());
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString StatusBadge::chipKey(const QString& status, bool dense) {
  return status.toUpper() + QLatin1Char('|') + (dense ? QLatin1String("true") : QLatin1String("false"));
}

// Reads the status, dense flag and kind, so these must be set first. The chip has no parent yet;
// each caller passes it straight to the swap.
StatusChip* StatusBadge::buildChip() const {
  const AppLocalizations& l = l10nOf(this);
  const StatusLabel label =
      kind_ == StatusKind::payment ? paymentStatusLabel(status_, l) : orderStatusLabel(status_, l);
  auto* chip = new StatusChip(label.label, label.tone, {}, dense_);
  chip->setObjectName(chipKey(status_, dense_));
  return chip;
}

StatusChip* StatusBadge::chip() const { return qobject_cast<StatusChip*>(swap_->child()); }

void StatusBadge::setStatus(const QString& status) {
  // The comparison is case-sensitive while the key is upper-cased, so "pending" to "PENDING"
  // builds a new chip with the same key.
  if (status == status_) return;
  status_ = status;
  swap_->setChild(buildChip());
  updateGeometry();
}

void StatusBadge::changeEvent(QEvent* event) {
  // The label is translated when the chip is built, so a language change needs a new one.
  if (event->type() == QEvent::LocaleChange) swap_->setChild(buildChip());
  QWidget::changeEvent(event);
}

}  // namespace corvel
