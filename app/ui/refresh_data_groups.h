#pragma once
// The section refresh that the refresh buttons and pull-to-refresh run: reload the providers of
// every data group, keeping their values visible, then await the caller's extra refresh when one
// is given.

#include <QCoroTask>
#include <functional>

namespace corvel {

namespace platform {
class ProviderContainer;
}

// A caller's extra refresh, awaited after the reload (a named function or a lambda without
// captures that returns a task).
using ExtraRefresh = std::function<QCoro::Task<void>()>;

// What a refresh button or a pull reloads: every data group and then the extra refresh, or only the
// extra refresh (screens that reload their own data and nothing else).
enum class RefreshScope { allDataGroups, callbackOnly };

// Reloads every provider of all 13 data groups in `container` (each once), then awaits `extra`.
// A recoverable failure of `extra` (network, server, format: any std::exception but a programming
// error) is swallowed; a programming error (std::logic_error and its kin, a bad cast or access)
// and anything that is not a std::exception propagate. With a null container (a view outside any
// provider scope) only `extra` runs.
[[nodiscard]] QCoro::Task<void> refreshDataGroups(platform::ProviderContainer* container, ExtraRefresh extra = {});

// The refresh of `scope`: refreshDataGroups, or only `extra` with the same failure rules.
[[nodiscard]] QCoro::Task<void> refreshInScope(platform::ProviderContainer* container, ExtraRefresh extra,
                                               RefreshScope scope);

}  // namespace corvel
