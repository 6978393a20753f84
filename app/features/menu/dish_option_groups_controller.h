#pragma once
// The writes of the option groups attached to a dish. Each sends its request and, when it
// succeeds, reloads the dish's attached groups with their value kept on screen, so the chips stay
// while the new list comes. A failed request reaches the caller and nothing is reloaded.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>

namespace corvel {

namespace platform {
class ProviderContainer;
}

class MenuRepository;

class DishOptionGroupsController {
 public:
  DishOptionGroupsController(std::shared_ptr<MenuRepository> repository,
                             QPointer<platform::ProviderContainer> container);

  [[nodiscard]] QCoro::Task<> attach(QString dishId, QString groupId) const;
  [[nodiscard]] QCoro::Task<> detach(QString dishId, QString groupId) const;

 private:
  std::shared_ptr<MenuRepository> repository_;
  QPointer<platform::ProviderContainer> container_;
};

extern const platform::Provider<std::shared_ptr<DishOptionGroupsController>> dishOptionGroupsControllerProvider;

}  // namespace corvel
