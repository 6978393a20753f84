#pragma once
// The option groups of the store's menu, in the service's order: a grid of group cards (tiles at
// least 420 px wide) and the add button; with none, the empty state over the add button. A tap on
// a card edits the group, a pull reloads the groups (nothing else). While the groups load it shows
// the loader, after a failure the error with Retry.

#include "app/features/menu/option_group.h"
#include "platform/reactive/consumer.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

class MenuAddButton;
class MenuCardGrid;
class MenuEmptyState;
class OptionGroupCard;
class PageStateStack;

class OptionGroupsTab final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double minTileWidth = 420;
  static constexpr int sectionGap = 12;

  explicit OptionGroupsTab(QWidget* parent);

  PageStateStack* states() const { return states_; }
  MenuCardGrid* grid() const { return grid_; }
  MenuEmptyState* emptyState() const { return empty_; }
  MenuAddButton* addButton() const { return add_; }
  OptionGroupCard* cardFor(const QString& groupId) const;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void showGroups(const QList<OptionGroup>& groups);
  void editGroup(const std::optional<OptionGroup>& group);

  PageStateStack* states_;
  QVBoxLayout* column_;
  MenuEmptyState* empty_;
  MenuCardGrid* grid_;
  MenuAddButton* add_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
