#pragma once
// One option group in the option groups tab: its name and count on the first line, its rule
// below, then the first three options as chips (and "+N" for the rest), or the note that it has
// no options yet. The whole content is drawn at 45 % opacity when the group is not "ACTIVE". A
// tap edits the group.

#include "app/features/menu/menu_card.h"
#include "app/features/menu/option_group.h"

#include <functional>

class QGraphicsOpacityEffect;

namespace corvel {

class ElidedLabel;
class FlowLayout;
class PlainLabel;

class OptionGroupCard final : public MenuCard {
  Q_OBJECT
 public:
  static constexpr qreal dimmedOpacity = 0.45;
  static constexpr int shownChips = 3;

  OptionGroupCard(const OptionGroup& group, std::function<void(const OptionGroup&)> onEdit, QWidget* parent = nullptr);

  void setGroup(const OptionGroup& group);
  const OptionGroup& group() const { return group_; }
  qreal contentOpacity() const;

  ElidedLabel* nameLabel() const { return name_; }
  PlainLabel* countLabel() const { return count_; }
  ElidedLabel* ruleLabel() const { return rule_; }
  PlainLabel* noOptionsLabel() const { return noOptions_; }
  QWidget* chips() const { return chips_; }
  // The labels of the chips shown, in order.
  QStringList chipLabels() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();
  void rebuildChips();

  OptionGroup group_;
  QGraphicsOpacityEffect* dim_;
  ElidedLabel* name_;
  PlainLabel* count_;
  ElidedLabel* rule_;
  QWidget* chips_;
  FlowLayout* chipFlow_;
  PlainLabel* noOptions_;
  QList<std::pair<QString, bool>> chipsShown_;  // (label, primary)
};

}  // namespace corvel
