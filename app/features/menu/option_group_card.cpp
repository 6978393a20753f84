/*
 * Draws one option group as a card whose labels are built once and refilled in place. The
 * constructor, setGroup() and a locale change all end in refresh(), which derives the texts,
 * visibility, dimming and semantic label from group_. It calls rebuildChips(), which remembers
 * what it last drew and replaces the chip widgets only when that list differs.
 */
#include "app/features/menu/option_group_card.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_group_summary.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/flow_layout.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <algorithm>

namespace corvel {

OptionGroupCard::OptionGroupCard(const OptionGroup& group, std::function<void(const OptionGroup&)> onEdit,
                                 QWidget* parent)
    : MenuCard(parent), group_(group) {
  auto* content = new QWidget;
  // The effect sits on the inner content and not on the card itself, so it fades what is inside.
  // The content widget owns it once it is set.
  dim_ = new QGraphicsOpacityEffect(content);
  content->setGraphicsEffect(dim_);
  QVBoxLayout* column = makeColumn(content, 6);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(8);
  name_ = new ElidedLabel({}, content);
  name_->setObjectName(QStringLiteral("option-group-name"));
  name_->setFont(appFont(15, 700));
  name_->setColor(QColor::fromRgb(palette::text));
  header->addWidget(name_, 1);
  count_ = new PlainLabel({}, appFont(12.5, 500), palette::mutedText, content);
  count_->setObjectName(QStringLiteral("option-group-count"));
  count_->setWordWrap(false);
  header->addWidget(count_);
  column->addLayout(header);
  rule_ = new ElidedLabel({}, content);
  rule_->setObjectName(QStringLiteral("option-group-rule"));
  rule_->setFont(appFont(12.5, 500));
  rule_->setColor(QColor::fromRgb(palette::mutedText));
  column->addWidget(rule_);
  chips_ = new QWidget(content);
  chips_->setObjectName(QStringLiteral("option-group-chips"));
  chipFlow_ = new FlowLayout(chips_, 6, 6);
  column->addSpacing(2);
  column->addWidget(chips_);
  noOptions_ = new PlainLabel({}, appFont(12, 500), palette::mutedText, content);
  noOptions_->setObjectName(QStringLiteral("option-group-no-options"));
  column->addWidget(noOptions_);
  setCardContent(content);
  // Passes group_ as it is at the moment of the tap, so after setGroup() the editor opens with the
  // new copy, not with the one given to the constructor.
  setOnPressed([this, onEdit] {
    if (onEdit) onEdit(group_);
  });
  refresh();
}

void OptionGroupCard::setGroup(const OptionGroup& group) {
  group_ = group;
  refresh();
}

qreal OptionGroupCard::contentOpacity() const { return group_.isActive() ? 1.0 : dimmedOpacity; }

QStringList OptionGroupCard::chipLabels() const {
  QStringList labels;
  for (const auto& [label, primary] : chipsShown_) labels.append(label);
  return labels;
}

void OptionGroupCard::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  name_->setText(group_.name);
  count_->setText(optionGroupCountText(l10n, group_));
  rule_->setText(optionGroupRuleText(l10n, group_));
  noOptions_->setText(l10n.text(menu_texts::groupHasNoOptions));
  const bool withOptions = !group_.options.isEmpty();
  chips_->setVisible(withOptions);
  noOptions_->setVisible(!withOptions);
  dim_->setOpacity(contentOpacity());
  // An enabled graphics effect makes Qt render the content through an offscreen pixmap; switching
  // it off for an active group lets the content paint directly.
  dim_->setEnabled(!group_.isActive());
  rebuildChips();
  // Reads the count and the rule back from their labels, so this must come after both have been
  // set.
  setSemanticLabel(group_.name + QStringLiteral(", ") + count_->text() + QStringLiteral(", ") + rule_->text());
}

void OptionGroupCard::rebuildChips() {
  QList<std::pair<QString, bool>> wanted;
  const qsizetype total = group_.options.size();
  for (qsizetype i = 0; i < std::min<qsizetype>(total, shownChips); ++i) {
    wanted.append({group_.options[i].name, group_.options[i].isActive()});
  }
  // Five options give three named chips and "+2"; exactly three give no extra chip. The overflow
  // chip is never primary, so it takes the neutral tone like an inactive option.
  if (total > shownChips) wanted.append({QStringLiteral("+") + QString::number(total - shownChips), false});
  if (wanted == chipsShown_) return;
  chipsShown_ = wanted;
  // Deleting a layout item does not delete its widget, so both are released: the item at once, the
  // chip when control returns to the event loop.
  while (QLayoutItem* item = chipFlow_->takeAt(0)) {
    if (QWidget* chip = item->widget()) chip->deleteLater();
    delete item;
  }
  for (const auto& [label, primary] : chipsShown_) {
    auto* chip = new StatusChip(label, primary ? ChipTone::primary : ChipTone::neutral, {}, true, chips_);
    chip->setObjectName(QStringLiteral("option-group-chip"));
    chipFlow_->addWidget(chip);
  }
}

void OptionGroupCard::changeEvent(QEvent* event) {
  MenuCard::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) refresh();
}

}  // namespace corvel
