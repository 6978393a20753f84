#pragma once
// Links that name a workplace: a route whose query may carry the store it belongs to. Resolving one
// gives the route to open. In its least form every route is opened as it is; switching to the
// named workplace comes with the list of the person's workplaces.

#include <QCoroTask>
#include <QString>
#include <optional>

namespace corvel {

// The location to open for `location`, given the current staff member's store (none without one).
[[nodiscard]] QCoro::Task<QString> resolveWorkplaceLink(std::optional<QString> currentStoreId, QString location);

}  // namespace corvel
