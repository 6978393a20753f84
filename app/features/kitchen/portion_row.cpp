#include "app/features/kitchen/portion_row.h"

#include "app/features/kitchen/kitchen_style.h"
#include "app/features/kitchen/kitchen_texts.h"
#include "app/features/orders/order_age_chip.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr QRgb kitchenDoneGreen = palette::success;
constexpr QRgb portionRowGrey = palette::surfaceMuted;
constexpr qreal portionRowRadius = 12;

}  // namespace

PortionRow::PortionRow(const KitchenPortion& portion, bool busy, std::function<void()> onDone, QWidget* parent)
    : QFrame(parent), portion_(portion), busy_(busy), onDone_(std::move(onDone)) {
  setObjectName(portion.itemId);
  // Painted, not styled: a style sheet on every row of a busy board made each of its widgets
  // carry style rules of its own, and cost most of the board's memory.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(12, 10, 12, 10);
  layout_->setSpacing(6);
  fill();
}

void PortionRow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  paintRoundedSurface(painter, rect(), portionRowRadius, portionRowGrey, 0, event->rect());
}

void PortionRow::setPortion(const KitchenPortion& portion, bool busy) {
  if (portion == portion_ && busy == busy_) return;
  KitchenPortion withOldStatus = portion;
  withOldStatus.status = portion_.status;
  const bool placeAndOrderKept = withOldStatus == portion_;
  portion_ = portion;
  busy_ = busy;
  // A new status or a write under way changes the chip and the button, and repaints only them.
  if (placeAndOrderKept && status_ && done_) {
    status_->setStatus(portion.status);
    done_->setEnabled(!busy);
    return;
  }
  fill();
}

void PortionRow::fill() {
  clearKitchenLayout(layout_);
  const AppLocalizations& l10n = l10nOf(this);
  // The three lines are layouts of the row itself, not widgets of their own: a row laid out anew
  // settles in the row's own pass, and a board of many rows holds three widgets fewer for each.
  auto* placeRow = new QHBoxLayout;
  placeRow->setSpacing(6);
  if (portion_.isRemote) {
    placeRow->addWidget(new IconView(QStringLiteral("local_shipping"), 16, QColor::fromRgb(palette::accent), this));
    placeRow->addWidget(kitchenLabel(l10n.text(kitchen_texts::remoteCustomer), this, 13, true, palette::accent), 1);
  } else {
    placeRow->addWidget(
        new IconView(QStringLiteral("table_restaurant"), 16, QColor::fromRgb(palette::mutedText), this));
    const QString where = portion_.tableNumber ? l10n.text(kitchen_texts::tablePrefix) + *portion_.tableNumber
                                               : l10n.text(kitchen_texts::noTable);
    placeRow->addWidget(kitchenLabel(where, this, 13, true), 1);
  }
  placeRow->addWidget(kitchenQuantityBadge(portion_.quantity, true, this));
  layout_->addLayout(placeRow);

  auto* orderRow = new QHBoxLayout;
  orderRow->setSpacing(6);
  QLabel* number =
      kitchenLabel(l10n.text(kitchen_texts::orderPrefix) + portion_.orderNumber, this, 12, false, palette::mutedText);
  number->setWordWrap(false);
  orderRow->addWidget(number);
  orderRow->addWidget(new IconView(QStringLiteral("schedule"), 14, QColor::fromRgb(palette::mutedText), this));
  auto* age = new OrderAgeChip(portion_.orderCreatedAt, number->font(), QString(), this);
  orderRow->addWidget(age);
  orderRow->addStretch(1);
  layout_->addLayout(orderRow);

  auto* statusRow = new QHBoxLayout;
  status_ = new StatusBadge(portion_.status, true, StatusKind::order, this);
  statusRow->addWidget(status_);
  statusRow->addStretch(1);
  auto* doneButton = new PrimaryButton(l10n.text(kitchen_texts::done), this);
  done_ = doneButton;
  doneButton->setObjectName(QStringLiteral("portion-done"));
  doneButton->setBackground(QColor::fromRgb(kitchenDoneGreen));
  doneButton->setIconName(QStringLiteral("check"));
  doneButton->setToolTip(l10n.text(kitchen_texts::doneTip));
  doneButton->setEnabled(!busy_);
  doneButton->setOnPressed(onDone_);
  statusRow->addWidget(doneButton);
  layout_->addLayout(statusRow);
}

}  // namespace corvel
