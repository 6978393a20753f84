/*
 * Shows the option groups attached to one dish as chips and runs the coroutines that attach and
 * detach them. The view watches two lists, the dish's groups and the store's; updateView picks
 * loader, error or chips from the first and uses the second just to work out what can still be
 * added. Neither write touches the chips itself: the controller refreshes the dish's list after a
 * successful request, and the watch brings the result back through updateView. Each coroutine
 * takes a guarded pointer to the panel and tests it after a wait, since the editor may close
 * meanwhile.
 */
#include "app/features/menu/dish_option_groups_panel.h"

#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/menu/add_group_chip.h"
#include "app/features/menu/attached_group_chip.h"
#include "app/features/menu/dish_option_groups_controller.h"
#include "app/features/menu/dish_option_groups_sheet.h"
#include "app/features/menu/dish_texts.h"
#include "app/features/menu/menu_page.h"
#include "app/features/menu/menu_providers.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/bottom_sheet.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/page_state_stack.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QSet>

namespace corvel {
namespace {

const QString panelTag = QStringLiteral("[menu] ");

// Joins to "+ Add" in English; used at construction and again when the language changes.
QString addChipLabel(const AppLocalizations& l10n) {
  return l10n.text(dish_texts::addPrefix) + l10n.text(dish_texts::add);
}

// The route goes in twice: as the thing the sheet closes with a result, and as the sheet's parent
// widget.
QWidget* buildGroupsSheet(ModalRoute* route, bool wide, const QString& title, const QString& subtitle,
                          const QList<OptionGroup>& groups) {
  return new DishOptionGroupsSheet(route, wide, title, subtitle, groups, route);
}

}  // namespace

// Collects the attached ids in a set first, so each store group needs one lookup. With A and C
// active, B not, and A attached, the result is C alone.
QList<OptionGroup> attachableOptionGroups(const QList<OptionGroup>& store, const QList<OptionGroup>& attached) {
  QSet<QString> attachedIds;
  for (const OptionGroup& group : attached) attachedIds.insert(group.id);
  QList<OptionGroup> candidates;
  for (const OptionGroup& group : store) {
    if (group.isActive() && !attachedIds.contains(group.id)) candidates.append(group);
  }
  return candidates;
}

DishOptionGroupsPanel::DishOptionGroupsPanel(QString dishId, QWidget* parent)
    : QWidget(parent), dishId_(std::move(dishId)), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("dish-option-groups-panel"));
  QVBoxLayout* column = makeColumn(this);
  loader_ = new CenteredLoader(8, this);
  loader_->setObjectName(QStringLiteral("dish-option-groups-loading"));
  column->addWidget(loader_);
  error_ = new PlainLabel({}, appFont(12, 500), palette::dangerText, this);
  error_->setObjectName(QStringLiteral("dish-option-groups-error"));
  column->addWidget(error_);
  chips_ = new QWidget(this);
  chips_->setObjectName(QStringLiteral("dish-option-groups-chips"));
  flow_ = new FlowLayout(chips_, chipGap, chipGap);
  flow_->setContentsMargins(0, 0, 0, 0);
  // The add chip lives as long as the chips' widget, but it enters the layout only in showChips,
  // after the attached chips.
  add_ = new AddGroupChip(addChipLabel(l10nOf(this)), chips_);
  column->addWidget(chips_);
  // Comes last because it uses all the widgets built above; it also makes the first watches.
  updateView();
}

// Null for an id without a chip, and also for a chip already destroyed, because the map holds
// guarded pointers.
AttachedGroupChip* DishOptionGroupsPanel::chipFor(const QString& groupId) const {
  return chipsById_.value(groupId).data();
}

void DishOptionGroupsPanel::updateView() {
  const platform::AsyncValue<QList<OptionGroup>> attached = consumer_.watch(dishOptionGroupsProvider(dishId_));
  // Watched before the early returns below, so the store's list is followed even while the dish's
  // own groups load or have failed.
  const platform::AsyncValue<QList<OptionGroup>> store = consumer_.watch(optionGroupsProvider);
  const PageStateStack::Shown state = pageStateOf(attached);
  loader_->setVisible(state == PageStateStack::Shown::loader);
  error_->setVisible(state == PageStateStack::Shown::error);
  chips_->setVisible(state == PageStateStack::Shown::page);
  if (state == PageStateStack::Shown::error) {
    error_->setText(errorMessage(attached.error(), l10nOf(this)));
    return;
  }
  if (state != PageStateStack::Shown::page) return;
  // Without a value for the store's list there are no candidates: the attached chips still show,
  // and the add chip gets no action until the list arrives.
  const QList<OptionGroup> storeGroups = store.hasValue() ? store.value() : QList<OptionGroup>{};
  candidates_ = attachableOptionGroups(storeGroups, attached.value());
  showChips(attached.value());
  if (candidates_.isEmpty()) {
    add_->setOnPressed({});
  } else {
    // The candidates are read at the press, not when the handler is set, and copied into the
    // coroutine, so a later update cannot change the list a sheet is offering.
    add_->setOnPressed([this] { platform::spawn(pickAndAttachOptionGroup(candidates_), panelTag); });
  }
}

// Matches chips to groups by id. Chips still wanted are taken out of chipsById_ into the new map,
// so what remains in the old map after the loop is exactly what has to go. From A, B to B, C: B is
// kept and updated, C is built, A is removed.
void DishOptionGroupsPanel::showChips(const QList<OptionGroup>& attached) {
  // The chips that stay are moved, never rebuilt; the layout only lists them anew.
  while (QLayoutItem* item = flow_->takeAt(0)) delete item;
  QHash<QString, QPointer<AttachedGroupChip>> next;
  QStringList ids;
  for (const OptionGroup& group : attached) {
    // A repeated id is skipped: its chip has already left chipsById_, so a second one would be
    // built and would push the first out of the map, leaving it on screen with nothing to remove
    // it.
    if (next.contains(group.id)) continue;
    AttachedGroupChip* chip = chipsById_.take(group.id).data();
    if (chip) {
      chip->setGroup(group);
    } else {
      chip = new AttachedGroupChip(
          group, [this](const OptionGroup& removed) { platform::spawn(removeDishOptionGroup(removed), panelTag); },
          chips_);
      // A child created after its parent became visible stays hidden until it is shown explicitly.
      chip->show();
    }
    flow_->addWidget(chip);
    next.insert(group.id, chip);
    ids.append(group.id);
  }
  for (const QPointer<AttachedGroupChip>& gone : std::as_const(chipsById_)) {
    if (!gone) continue;
    gone->hide();
    // Deletion waits for the event loop, so a chip can be dropped while one of its own handlers is
    // still on the stack; hiding it takes it off the screen at once.
    gone->deleteLater();
  }
  chipsById_ = next;
  shownIds_ = ids;
  // The loop above emptied the layout, so the add chip is put back on each pass, and last.
  flow_->addWidget(add_);
  chips_->updateGeometry();
}

QCoro::Task<> DishOptionGroupsPanel::pickAndAttachOptionGroup(QList<OptionGroup> candidates) {
  if (candidates.isEmpty()) co_return;
  const QPointer<DishOptionGroupsPanel> self(this);
  const QString dishId = dishId_;
  const AppLocalizations& l10n = l10nOf(this);
  const bool wide = isWide(this);
  const QString title = l10n.text(dish_texts::sheetTitle);
  const QString subtitle = l10n.text(dish_texts::sheetSubtitle);
  // Everything the sheet needs is captured by value, so the builder holds no reference to the
  // panel or to this call's locals.
  ModalBuilder builder = [wide, title, subtitle, candidates](ModalRoute* route) {
    return buildGroupsSheet(route, wide, title, subtitle, candidates);
  };
  QCoro::Task<std::optional<OptionGroup>> picking = showAdaptiveSheet<OptionGroup>(this, std::move(builder));
  const std::optional<OptionGroup> picked = co_await std::move(picking);
  // Ends here when the panel was destroyed while the sheet was open, or when the sheet closed
  // without a pick. The lines below use members again, so this test must stay before them.
  if (!self || !picked) co_return;
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(this);
  if (!container) co_return;
  const std::shared_ptr<DishOptionGroupsController> controller = container->read(dishOptionGroupsControllerProvider);
  // attempt turns an exception into a value, so a failed request continues here and can be
  // reported.
  const auto attempted = co_await platform::attempt(controller->attach(dishId, picked->id));
  const std::exception_ptr failure = attempted.failure();
  // The request was a second wait, so the panel is tested once more.
  if (self) self->showFailure(failure);
}

// The group is taken by value: it comes from a chip that an update may delete while the request is
// running.
QCoro::Task<> DishOptionGroupsPanel::removeDishOptionGroup(OptionGroup group) {
  const QPointer<DishOptionGroupsPanel> self(this);
  const QPointer<platform::ProviderContainer> container = platform::providerContainerOf(this);
  if (!container) co_return;
  const std::shared_ptr<DishOptionGroupsController> controller = container->read(dishOptionGroupsControllerProvider);
  const QString dishId = dishId_;
  const auto attempted = co_await platform::attempt(controller->detach(dishId, group.id));
  const std::exception_ptr failure = attempted.failure();
  if (self) self->showFailure(failure);
}

// Takes the outcome of either write; a null pointer means success and shows nothing.
void DishOptionGroupsPanel::showFailure(std::exception_ptr failure) {
  if (failure && menuPageShown(this)) showToast(this, errorMessage(failure, l10nOf(this)), false);
}

void DishOptionGroupsPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) add_->setLabel(addChipLabel(l10nOf(this)));
}

}  // namespace corvel
