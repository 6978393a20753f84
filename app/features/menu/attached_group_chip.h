#pragma once
// An option group attached to a dish, in the dish editor: a pill tinted with the brand colour
// holding the group's name (one line, elided) and a small remove button, red while hovered, that
// assistive technologies read as the group's name.

#include "app/features/menu/option_group.h"

#include <QWidget>
#include <functional>

namespace corvel {

class ElidedLabel;
class MenuIconButton;

class AttachedGroupChip final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int chipHeight = 34;
  static constexpr int maxNameWidth = 220;

  AttachedGroupChip(const OptionGroup& group, std::function<void(const OptionGroup&)> onRemove,
                    QWidget* parent = nullptr);

  void setGroup(const OptionGroup& group);
  const OptionGroup& group() const { return group_; }
  ElidedLabel* nameLabel() const { return name_; }
  MenuIconButton* removeButton() const { return remove_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OptionGroup group_;
  ElidedLabel* name_;
  MenuIconButton* remove_;
};

}  // namespace corvel
