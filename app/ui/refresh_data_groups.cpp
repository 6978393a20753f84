/*
 * Starts the reload of the data groups, then awaits the caller's callback and sorts its failures
 * into rethrown and logged ones. A null container stands for "callback only", so both entry points
 * share one path.
 */
#include "app/ui/refresh_data_groups.h"

#include "app/core/data_groups/data_groups.h"
#include "app/core/log/debug_log.h"
#include "platform/reactive/provider_container.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace corvel {

QCoro::Task<void> refreshInScope(platform::ProviderContainer* container, ExtraRefresh extra, RefreshScope scope) {
  return refreshDataGroups(scope == RefreshScope::allDataGroups ? container : nullptr, std::move(extra));
}

QCoro::Task<void> refreshDataGroups(platform::ProviderContainer* container, ExtraRefresh extra) {
  if (container) {
    invalidateGroups([container](const platform::AnyProvider& provider) { container->refresh(provider); },
                     allDataGroups());
  }
  if (!extra) co_return;
  // C++ takes the first handler that matches, so the rethrown types must come before
  // std::exception, their common base, which would otherwise swallow them.
  try {
    co_await extra();
  } catch (const std::logic_error&) {
    throw;
  } catch (const std::bad_cast&) {
    throw;
  } catch (const std::bad_variant_access&) {
    throw;
  } catch (const std::bad_optional_access&) {
    throw;
  } catch (const std::exception& error) {
    debugLog("[ui] ", QStringLiteral("làm mới thêm hỏng: ") + QString::fromUtf8(error.what()));
  }
}

}  // namespace corvel
