#include "app/ui/refresh_data_groups.h"

namespace corvel {
namespace {

RefreshDataGroupsFunction& installed() {
  static RefreshDataGroupsFunction function;
  return function;
}

QCoro::Task<void> awaitExtraOnly(ExtraRefresh extra) {
  if (extra) co_await extra();
}

}  // namespace

void setRefreshDataGroupsFunction(RefreshDataGroupsFunction function) { installed() = std::move(function); }

QCoro::Task<void> refreshDataGroups(ExtraRefresh extra) {
  const RefreshDataGroupsFunction function = installed();
  if (function) {
    co_await function(std::move(extra));
  } else {
    co_await awaitExtraOnly(std::move(extra));
  }
}

}  // namespace corvel
