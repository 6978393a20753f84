/*
 * Lists the offered groups as cards and ends its route in one of two ways: a card pops it with its
 * group, the close button dismisses it without one. The wide flag, fixed at construction, chooses
 * the form: wide keeps the dialog's title font, painting and a width limit, while narrow takes a
 * larger title, a taller button and no painting of its own.
 */
#include "app/features/menu/dish_option_groups_sheet.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_card.h"
#include "app/features/menu/menu_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr int pickCardGap = 8;

// The handler holds its own copy of the group and a guarded pointer to the route, so it depends on
// neither the list nor the sheet.
MenuCard* groupCard(const OptionGroup& group, QPointer<ModalRoute> route, QWidget* parent) {
  auto* card = new MenuCard(parent);
  card->setObjectName(QStringLiteral("dish-option-group-pick-") + group.id);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* name = new ElidedLabel(group.name, content);
  name->setObjectName(QStringLiteral("dish-option-group-pick-name"));
  name->setFont(appFont(15, 600));
  name->setColor(QColor::fromRgb(palette::text));
  row->addWidget(name, 1);
  row->addWidget(new IconView(QStringLiteral("chevron_right"), 22, QColor::fromRgb(palette::mutedText), content));
  card->setCardContent(content);
  // The card is read out as the group's name, since the press belongs to the whole card and not to
  // the label inside it.
  card->setSemanticLabel(group.name);
  card->setOnPressed([route, group] {
    // A press can come when the route is gone or already closing, as with a quick second tap; the
    // result is then left as the first press set it.
    if (route && !route->isClosing()) route->pop(group);
  });
  return card;
}

}  // namespace

DishOptionGroupsSheet::DishOptionGroupsSheet(ModalRoute* route, bool wide, const QString& title,
                                             const QString& subtitle, QList<OptionGroup> groups, QWidget* parent)
    : AppDialog(parent), route_(route), wide_(wide), groups_(std::move(groups)) {
  setObjectName(QStringLiteral("dish-option-groups-sheet"));
  // Narrow, the sheet passes through a surface that is not yet in the window before it shows: with
  // its language held, that passage sends it no language change.
  setLocale(locale());
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  // Narrow, the sheet gives the width and its own surface.
  setConstraints(wide_ ? maxWidth : QWIDGETSIZE_MAX);
  setTitle(title);
  if (!wide_) setTitleFont(appFont(20, 800));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 12);
  auto* note = new PlainLabel(subtitle, appFont(13, 500), palette::mutedText, content);
  note->setObjectName(QStringLiteral("dish-option-groups-subtitle"));
  column->addWidget(note);
  cards_ = new KeyedList(content);
  cards_->setObjectName(QStringLiteral("dish-option-groups-cards"));
  cards_->buildOnlyInView();
  cards_->setSpacing(0, pickCardGap);
  // The cards are keyed by group id, which is also how cardFor finds them. The update callback is
  // empty because groups_ is filled once, in the constructor, so a card never has to take on new
  // content.
  setKeyedValues(
      *cards_, groups_, [](const OptionGroup& group) { return group.id; },
      [this](const OptionGroup& group, int) -> QWidget* { return groupCard(group, route_, cards_); },
      [](QWidget*, const OptionGroup&, int) {});
  column->addWidget(cards_);
  setContent(content);

  close_ = new SecondaryButton(l10n.text(menu_texts::close));
  close_->setObjectName(QStringLiteral("dish-option-groups-close"));
  close_->setSemanticLabel(close_->text());
  if (!wide_) close_->setButtonHeight(narrowCloseHeight);
  // The same guard as on the cards: after a pick has started closing the route, this button must
  // not dismiss it as well.
  close_->setOnPressed([this] {
    if (route_ && !route_->isClosing()) route_->dismiss();
  });
  setActions({close_});
}

// A null child from the list passes through the cast as null, so callers must check the result.
MenuCard* DishOptionGroupsSheet::cardFor(const QString& groupId) const {
  return qobject_cast<MenuCard*>(cards_->childFor(groupId));
}

void DishOptionGroupsSheet::paintEvent(QPaintEvent* event) {
  if (wide_) AppDialog::paintEvent(event);
}

}  // namespace corvel
