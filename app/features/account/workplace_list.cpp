/*
 * Shows workplaces as keyed tiles, or an empty view in their place. setWorkplaces gives the keyed
 * list stable keys and two callbacks, one that makes a tile and one that updates an existing tile.
 * Because tiles are made as they come into view, the running flag is kept here and given to each
 * new tile, while setChangeRunning reaches those already made.
 */
#include "app/features/account/workplace_list.h"

#include "app/features/account/join_store_texts.h"
#include "app/features/account/workplace_tile.h"
#include "app/ui/column.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/states/empty_state_view.h"

#include <QHash>

namespace corvel {

// A first pass counts the ids and a second builds the keys, so both holders of a repeated id fall
// back to their position. Ids A, A, B and an empty one give at:0, at:1, id:B, at:3. The prefixes
// keep an id "0" apart from position 0.
QStringList workplaceTileKeys(const QList<Workplace>& workplaces) {
  QHash<QString, int> seen;
  for (const Workplace& workplace : workplaces) ++seen[workplace.staffId];
  QStringList keys;
  for (qsizetype i = 0; i < workplaces.size(); ++i) {
    const QString& id = workplaces[i].staffId;
    keys.append(!id.isEmpty() && seen.value(id) == 1 ? QStringLiteral("id:") + id
                                                     : QStringLiteral("at:") + QString::number(i));
  }
  return keys;
}

WorkplaceList::WorkplaceList(NetworkImageLoader* loader, QWidget* parent)
    : QWidget(parent), loader_(loader), list_(new KeyedList(this)) {
  setObjectName(QStringLiteral("workplace-list"));
  list_->buildOnlyInView();
  list_->setSpacing(tileGap, tileGap);
  makeColumn(this)->addWidget(list_);
}

void WorkplaceList::setWorkplaces(const QList<Workplace>& workplaces, const QString& currentStaffId) {
  if (workplaces.isEmpty()) {
    list_->setItems({}, [](int) -> QWidget* { return nullptr; });
    list_->hide();
    // Built at the first empty list and then only hidden and shown again.
    if (!empty_) {
      const AppLocalizations& l10n = l10nOf(this);
      empty_ = new EmptyStateView(l10n.text(join_texts::myWorkplaces), QStringLiteral("storefront"),
                                  l10n.text(join_texts::noWorkplaceYet), true, this);
      empty_->setObjectName(QStringLiteral("workplaces-empty"));
      layout()->addWidget(empty_);
    }
    empty_->show();
    return;
  }
  if (empty_) empty_->hide();
  list_->show();
  const QStringList keys = workplaceTileKeys(workplaces);
  // Kept by the list, which makes a tile when it comes into view: they hold copies.
  const auto isCurrent = [currentStaffId](const Workplace& workplace) {
    // Without the first test an empty current id would mark a workplace whose own id is empty.
    return !currentStaffId.isEmpty() && workplace.staffId == currentStaffId;
  };
  list_->setItems(
      keys,
      [this, workplaces, isCurrent](int index) -> QWidget* {
        const Workplace& workplace = workplaces[index];
        auto* tile = new WorkplaceTile(workplace, isCurrent(workplace), loader_, list_);
        // A tile made in the middle of a change missed the setChangeRunning call, so it takes the
        // stored flag.
        tile->setChangeRunning(changeRunning_);
        connect(tile, &WorkplaceTile::switchRequested, this,
                [this, tile](const Workplace& chosen) { Q_EMIT switchRequested(tile, chosen); });
        return tile;
      },
      [workplaces, isCurrent](QWidget* child, int index) {
        if (auto* tile = qobject_cast<WorkplaceTile*>(child)) {
          tile->setWorkplace(workplaces[index], isCurrent(workplaces[index]));
        }
      });
}

void WorkplaceList::setChangeRunning(bool running) {
  changeRunning_ = running;
  for (WorkplaceTile* tile : tiles()) tile->setChangeRunning(running);
}

QList<WorkplaceTile*> WorkplaceList::tiles() const {
  QList<WorkplaceTile*> out;
  for (const QString& key : list_->keys()) {
    // A key whose tile has not been made gives no child to cast and is skipped, so the result can
    // be shorter than the key list.
    if (auto* tile = qobject_cast<WorkplaceTile*>(list_->childFor(key))) out.append(tile);
  }
  return out;
}

// isHidden tells whether the view itself was hidden, so the answer holds even while the parent is
// not on screen.
bool WorkplaceList::showsEmpty() const { return empty_ && !empty_->isHidden(); }

}  // namespace corvel
