#pragma once
// The writes of the recipes of dishes and options. Each sends its request and, when it succeeds,
// reloads the recipe of that dish or option with its value kept on screen, so an open sheet shows
// the service's new list without passing through its loader. A failed request reaches the caller
// and nothing is reloaded.

#include "app/features/inventory/stock_quantity.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class MenuRepository;

class RecipeController {
 public:
  RecipeController(std::shared_ptr<MenuRepository> repository, QPointer<platform::ProviderContainer> container);

  [[nodiscard]] QCoro::Task<> saveDishLine(QString dishId, QString inventoryItemId, StockQuantity quantity) const;
  [[nodiscard]] QCoro::Task<> removeDishLine(QString dishId, QString lineId) const;
  // A "PERCENT" line goes without a stock item.
  [[nodiscard]] QCoro::Task<> saveOptionLine(QString optionId, QString consumeMode, QString inventoryItemId,
                                             StockQuantity quantity) const;
  [[nodiscard]] QCoro::Task<> removeOptionLine(QString optionId, QString lineId) const;

 private:
  std::shared_ptr<MenuRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

}  // namespace corvel
