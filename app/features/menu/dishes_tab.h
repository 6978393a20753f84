#pragma once
// The dishes of the store's menu, by category (still to be filled).

#include <QWidget>

namespace corvel {

class DishesTab final : public QWidget {
  Q_OBJECT
 public:
  explicit DishesTab(QWidget* parent);
};

}  // namespace corvel
