#pragma once
// A dish that the orders nobody has accepted yet will bring, on the cooks' board.

#include "app/features/kitchen/kitchen_grouping.h"

#include <QFrame>
#include <QString>
#include <optional>

class QLabel;
class QHBoxLayout;

namespace corvel {

// A dish the waiting orders will bring: its name, places and total, without actions.
class PendingDishPreview final : public QFrame {
  Q_OBJECT
 public:
  explicit PendingDishPreview(QWidget* parent = nullptr);
  void setLine(const KitchenDishLine& line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* name_;
  QLabel* tags_;
  QHBoxLayout* row_;
  QWidget* chip_ = nullptr;
  std::optional<KitchenDishLine> line_;  // the line drawn, in localeName_
  QString localeName_;
};

}  // namespace corvel
