#pragma once
// The option groups of the store's menu with their options (still to be filled).

#include <QWidget>

namespace corvel {

class OptionGroupsTab final : public QWidget {
  Q_OBJECT
 public:
  explicit OptionGroupsTab(QWidget* parent);
};

}  // namespace corvel
