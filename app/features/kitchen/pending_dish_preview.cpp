#include "app/features/kitchen/pending_dish_preview.h"

#include "app/features/kitchen/kitchen_style.h"
#include "app/features/kitchen/kitchen_ticket_card.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/palette.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr qreal previewRadius = 16;

}  // namespace

PendingDishPreview::PendingDishPreview(QWidget* parent) : QFrame(parent) {
  // The preview paints its own surface and dashed outline (paintEvent); the outline takes its pixel.
  setContentsMargins(1, 1, 1, 1);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(14, 10, 14, 10);
  auto* texts = new QVBoxLayout;
  name_ = kitchenLabel(QString(), this, 14, true);
  tags_ = kitchenLabel(QString(), this, 12, false, palette::mutedText);
  tags_->setWordWrap(false);
  texts->addWidget(name_);
  texts->addWidget(tags_);
  row_->addLayout(texts, 1);
}

void PendingDishPreview::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCardSurface(painter, rect(), previewRadius, Qt::DashLine, event->rect());
}

void PendingDishPreview::setLine(const KitchenDishLine& line) {
  const AppLocalizations& l10n = l10nOf(this);
  // The same line in the same language draws the same: its chip is not made again.
  if (line_ == line && localeName_ == l10n.localeName()) return;
  line_ = line;
  localeName_ = l10n.localeName();
  name_->setText(line.name);
  capKitchenLines(name_, 2);
  const QStringList tags = placeTagsOf(line, l10n);
  tags_->setText(tags.join(QStringLiteral(", ")));
  tags_->setVisible(!tags.isEmpty());
  delete chip_;
  chip_ =
      new StatusChip(QStringLiteral("×") + QString::number(line.totalQuantity()), ChipTone::neutral, {}, false, this);
  row_->addWidget(chip_, 0, Qt::AlignVCenter);
}

}  // namespace corvel
