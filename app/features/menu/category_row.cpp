/*
 * Builds the row's widgets once, without texts, and lets refresh() fill them from the stored
 * category and dish count. The constructor, setCategory(), showLoadedStatus() and a language
 * change all end in refresh(), so the row is redrawn from category_ and dishCount_ alone. The
 * switch may run ahead of them: a tap moves it at once, and it stays there until the next
 * refresh().
 */
#include "app/features/menu/category_row.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_switch.h"
#include "app/features/menu/menu_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QEvent>
#include <QHBoxLayout>

namespace corvel {

CategoryRow::CategoryRow(const MenuCategory& category, int dishCount, OnCategory onEdit, OnCategory onToggle,
                         QWidget* parent)
    : MenuCard(parent), category_(category), dishCount_(dishCount) {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  handle_ = new IconView(QStringLiteral("drag_indicator"), 22, QColor::fromRgb(palette::mutedText), content);
  handle_->setObjectName(QStringLiteral("category-drag-handle"));
  handle_->setCursor(Qt::OpenHandCursor);
  row->addWidget(handle_);

  auto* texts = new QWidget(content);
  QVBoxLayout* column = makeColumn(texts, 2);
  name_ = new ElidedLabel({}, texts);
  name_->setObjectName(QStringLiteral("category-name"));
  name_->setFont(appFont(15, 700));
  count_ = new ElidedLabel({}, texts);
  count_->setObjectName(QStringLiteral("category-dish-count"));
  count_->setFont(appFont(12.5, 500));
  column->addWidget(name_);
  column->addWidget(count_);
  row->addWidget(texts, 1);

  switch_ = new MenuSwitch(
      isActiveStatus(category.status),
      [this, onToggle](bool value) {
        // Shows the asked value while the request runs; a failure puts the loaded one back.
        switch_->setChecked(value);
        // Hands over the stored category, which still carries its loaded status, not the value
        // asked for.
        if (onToggle) onToggle(category_);
      },
      {}, content);
  switch_->setObjectName(QStringLiteral("category-status-switch"));
  row->addWidget(switch_);
  setCardContent(content, QMargins(10, 12, 14, 12));

  setOnPressed([this, onEdit] {
    if (onEdit) onEdit(category_);
  });
  // Comes last because refresh() writes to the handle, both labels and the switch created above.
  refresh();
}

void CategoryRow::setCategory(const MenuCategory& category, int dishCount) {
  category_ = category;
  dishCount_ = dishCount;
  refresh();
}

void CategoryRow::showLoadedStatus() { refresh(); }

void CategoryRow::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  const bool active = isActiveStatus(category_.status);
  name_->setText(category_.name);
  // Number and suffix are joined as they are, so any space between them has to come from the
  // localized suffix.
  count_->setText(QString::number(dishCount_) + l10n.text(menu_texts::dishesSuffix));
  const double opacity = textOpacity();
  name_->setColor(withOpacity(palette::text, opacity));
  count_->setColor(withOpacity(palette::mutedText, opacity));
  // This undoes a failed toggle: with a loaded status of "ACTIVE", a tap shows off and this call
  // puts it back on.
  switch_->setChecked(active);
  switch_->setLabel(l10n.text(active ? menu_texts::shown : menu_texts::hidden));
  const QString drag = l10n.text(menu_texts::dragToReorder);
  handle_->setAccessibleName(drag);
  handle_->setToolTip(drag);
  setSemanticLabel(category_.name);
}

void CategoryRow::changeEvent(QEvent* event) {
  MenuCard::changeEvent(event);
  // The texts are looked up when set, not when painted, so a new language shows only after they
  // are set again.
  if (event->type() == QEvent::LocaleChange) refresh();
}

}  // namespace corvel
