/*
 * Builds a fixed column of empty state, card grid and add button, then keeps it in step with
 * optionGroupsProvider. A change in the provider leads to updateView, where the state stack
 * decides whether the page may show; only then does the loaded list reach showGroups. Edits and
 * reloads run as spawned coroutines that hold the tab through a QPointer, because the tab can be
 * deleted while they wait.
 */
#include "app/features/menu/option_groups_tab.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/menu_add_button.h"
#include "app/features/menu/menu_card_grid.h"
#include "app/features/menu/menu_empty_state.h"
#include "app/features/menu/menu_layout.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_providers.h"
#include "app/features/menu/menu_texts.h"
#include "app/features/menu/option_group_card.h"
#include "app/features/menu/option_group_editor_dialog.h"
#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/states/page_state_stack.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString groupsTabTag = QStringLiteral("[menu] ");

// Finds the container through the guarded pointer when the reload runs. A deleted view, or one
// without a container, ends the reload quietly.
QCoro::Task<> reloadOptionGroupsOf(QPointer<QWidget> view) {
  const QPointer<platform::ProviderContainer> container = view ? platform::providerContainerOf(view) : nullptr;
  if (!container) co_return;
  co_await container->notifier(optionGroupsProvider).reloadOptionGroups();
}

// Takes the group by value, because the coroutine can outlive the call that started it. Without a
// group the editor is opened for a new one.
QCoro::Task<> editGroupFromTab(QPointer<QWidget> tab, std::optional<OptionGroup> group) {
  if (!menuPageShown(tab)) co_return;
  QCoro::Task<> editing = openOptionGroupEditor(tab, std::move(group));
  co_await std::move(editing);
}

}  // namespace

// The call to updateView has to stay last: it uses states_, empty_ and grid_, which are set step
// by step above it.
OptionGroupsTab::OptionGroupsTab(QWidget* parent) : QWidget(parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("option-groups-tab"));
  const AppLocalizations& l10n = l10nOf(this);
  const QPointer<QWidget> self(this);
  states_ = new PageStateStack([self] { return reloadOptionGroupsOf(self); }, this, RefreshScope::callbackOnly);
  makeColumn(this)->addWidget(states_);
  QWidget* page = states_->content();
  column_ = makeColumn(page, sectionGap, menuListPadding(this));
  empty_ = new MenuEmptyState(l10n.text(menu_texts::noOptionGroups), l10n.text(menu_texts::noOptionGroupsBody), page);
  empty_->setObjectName(QStringLiteral("option-groups-empty"));
  column_->addWidget(empty_);
  grid_ = new MenuCardGrid(minTileWidth, page);
  grid_->setObjectName(QStringLiteral("option-groups-grid"));
  column_->addWidget(grid_);
  add_ = new MenuAddButton(l10n.text(menu_texts::addOptionGroup), [this] { editGroup(std::nullopt); }, std::nullopt,
                           page);
  add_->setObjectName(QStringLiteral("menu-add-option-group"));
  column_->addWidget(add_);
  column_->addStretch(1);
  updateView();
}

// The cast gives null both for a null child and for a child that is not a card, so callers must
// check the result.
OptionGroupCard* OptionGroupsTab::cardFor(const QString& groupId) const {
  return qobject_cast<OptionGroupCard*>(grid_->list()->childFor(groupId));
}

// Watching inside this method ties the tab to the provider. The value is read only after
// showStateOf has agreed to show the page, since a loading or failed state may have no list to
// read.
void OptionGroupsTab::updateView() {
  const platform::AsyncValue<QList<OptionGroup>> groups = consumer_.watch(optionGroupsProvider);
  const QPointer<QWidget> self(this);
  const bool showPage = states_->showStateOf(groups, [self] {
    if (self) platform::spawn(reloadOptionGroupsOf(self), groupsTabTag);
  });
  if (!showPage) return;
  showGroups(groups.value());
  states_->showPage();
}

void OptionGroupsTab::showGroups(const QList<OptionGroup>& groups) {
  const bool none = groups.isEmpty();
  empty_->setVisible(none);
  grid_->setVisible(!none);
  // Cards are keyed by group id: one function builds a card for a new id, the last one gives an
  // existing card its new group. The static_cast there relies on this list holding nothing but the
  // cards built here.
  setKeyedValues(
      *grid_->list(), groups, [](const OptionGroup& group) { return group.id; },
      [this](const OptionGroup& group, int) -> QWidget* {
        auto* card = new OptionGroupCard(
            group, [this](const OptionGroup& edited) { editGroup(edited); }, grid_->list());
        card->setObjectName(QStringLiteral("option-group-card-") + group.id);
        return card;
      },
      [](QWidget* child, const OptionGroup& group, int) { static_cast<OptionGroupCard*>(child)->setGroup(group); });
}

void OptionGroupsTab::editGroup(const std::optional<OptionGroup>& group) {
  platform::spawn(editGroupFromTab(this, group), groupsTabTag);
}

void OptionGroupsTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The padding is worked out from the tab itself, so it is computed again at each new size.
  column_->setContentsMargins(menuListPadding(this));
}

void OptionGroupsTab::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    // The button was given text that was already translated, so the text is looked up again for
    // the new locale.
    add_->setLabel(l10nOf(this).text(menu_texts::addOptionGroup));
  }
}

}  // namespace corvel
