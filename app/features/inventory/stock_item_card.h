#pragma once
// One stock item in the grid: the name with the quantity and unit beside it, the status with the
// Import button, and the level bar. A low item's card has a red border and a red quantity. A tap
// anywhere outside Import calls the edit callback; Import calls its own.

#include "app/features/inventory/inventory_item.h"

#include <QAbstractButton>
#include <functional>

class QHBoxLayout;

namespace corvel {

class ElidedLabel;
class PrimaryButton;
class ShrinkToFitLabel;
class StockLevelBar;

class StockItemCard final : public QAbstractButton {
  Q_OBJECT
 public:
  using ItemAction = std::function<void(const InventoryItem&)>;
  static constexpr qreal quantityShareMax = 0.45;
  static constexpr int cardPadding = 14;
  static constexpr qreal cardRadius = 16;
  static constexpr qreal lowBorderWidth = 1.5;

  StockItemCard(InventoryItem item, ItemAction onEdit, ItemAction onImport, QWidget* parent = nullptr);

  const InventoryItem& item() const { return item_; }
  bool isLow() const { return low_; }
  void setItem(InventoryItem item);

  ShrinkToFitLabel* quantityLabel() const { return quantity_; }
  // The status as shown: a StatusChip or the plain text.
  QWidget* statusView() const { return status_; }
  QString statusText() const { return statusText_; }
  PrimaryButton* importButton() const { return import_; }
  StockLevelBar* levelBar() const { return bar_; }
  // The border's colour and width now.
  QColor borderColor() const;
  qreal borderWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateView();

  InventoryItem item_;
  ItemAction onEdit_;
  ItemAction onImport_;
  bool low_ = false;
  QString statusText_;
  ElidedLabel* name_;
  ShrinkToFitLabel* quantity_;
  QHBoxLayout* statusRow_;
  QWidget* status_ = nullptr;
  PrimaryButton* import_;
  StockLevelBar* bar_;
};

}  // namespace corvel
