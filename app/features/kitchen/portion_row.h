#pragma once
// One portion of a dish line on the cooks' board.

#include "app/features/kitchen/kitchen_grouping.h"

#include <QFrame>
#include <functional>

class QVBoxLayout;

namespace corvel {
class PrimaryButton;
class StatusBadge;
}  // namespace corvel

namespace corvel {

// One portion of a dish line: where it goes, its order and age, its status and "Done".
class PortionRow final : public QFrame {
  Q_OBJECT
 public:
  PortionRow(const KitchenPortion& portion, bool busy, std::function<void()> onDone, QWidget* parent = nullptr);
  void setPortion(const KitchenPortion& portion, bool busy);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fill();

  KitchenPortion portion_;
  bool busy_;
  std::function<void()> onDone_;
  QVBoxLayout* layout_;
  StatusBadge* status_ = nullptr;
  PrimaryButton* done_ = nullptr;
};

}  // namespace corvel
