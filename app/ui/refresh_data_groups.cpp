#include "app/ui/refresh_data_groups.h"

#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

QCoro::Task<void> awaitExtraOnly(ExtraRefresh extra) {
  if (extra) co_await extra();
}

}  // namespace

QCoro::Task<void> refreshDataGroups(const QWidget* view, ExtraRefresh extra) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  const RefreshDataGroupsFunction function = container ? container->read(refreshDataGroupsProvider) : nullptr;
  if (function) {
    co_await function(std::move(extra));
  } else {
    co_await awaitExtraOnly(std::move(extra));
  }
}

const platform::Provider<RefreshDataGroupsFunction> refreshDataGroupsProvider{
    [](platform::Ref) { return RefreshDataGroupsFunction(); }, {.name = QStringLiteral("refreshDataGroupsProvider")}};

}  // namespace corvel
