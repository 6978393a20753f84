#pragma once
// The option groups of a saved dish, in its editor: a chip per attached group (in the dish's
// order) and "+ Add" after them, pressable only while some "ACTIVE" group of the store is not
// attached yet. The loader shows while the dish's groups first load, the error as small red text
// after a failure. A chip's remove button detaches its group at once; "+ Add" offers the
// candidates in a sheet and attaches the one picked. A failure is told by a toast while the
// panel is still shown.

#include "app/features/menu/option_group.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvel {

class AddGroupChip;
class AttachedGroupChip;
class CenteredLoader;
class FlowLayout;
class PlainLabel;

// The store's "ACTIVE" groups that are not attached, in the store list's order.
QList<OptionGroup> attachableOptionGroups(const QList<OptionGroup>& store, const QList<OptionGroup>& attached);

class DishOptionGroupsPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int chipGap = 8;

  explicit DishOptionGroupsPanel(QString dishId, QWidget* parent = nullptr);

  const QString& dishId() const { return dishId_; }
  CenteredLoader* loader() const { return loader_; }
  PlainLabel* errorLabel() const { return error_; }
  QWidget* chips() const { return chips_; }
  AttachedGroupChip* chipFor(const QString& groupId) const;
  // The attached groups' ids in the order shown.
  QStringList chipIds() const { return shownIds_; }
  AddGroupChip* addChip() const { return add_; }
  const QList<OptionGroup>& candidates() const { return candidates_; }

  [[nodiscard]] QCoro::Task<> pickAndAttachOptionGroup(QList<OptionGroup> candidates);
  [[nodiscard]] QCoro::Task<> removeDishOptionGroup(OptionGroup group);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  void showChips(const QList<OptionGroup>& attached);
  void showFailure(std::exception_ptr failure);

  QString dishId_;
  CenteredLoader* loader_;
  PlainLabel* error_;
  QWidget* chips_;
  FlowLayout* flow_;
  AddGroupChip* add_;
  QHash<QString, QPointer<AttachedGroupChip>> chipsById_;
  QStringList shownIds_;
  QList<OptionGroup> candidates_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
