#pragma once
// Links that name a workplace: a route whose query carries "cho_lam" with a store id (a shift
// reminder's link). Resolving one switches to that workplace first when it is another store, and
// gives the route to open.

#include "app/auth/workplace.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace corvel {

class AuthApi;
class SessionController;

// Switches the session to the employment of the staff id.
using WorkplaceSwitchAction = std::function<QCoro::Task<>(QString staffId)>;
// Loads the person's workplaces.
using WorkplacesLoader = std::function<QCoro::Task<QList<Workplace>>()>;

// The location to open for `location`, given the current staff member's store (none without one):
// the location itself without "cho_lam"; or, when that names another store, the same after a switch
// to the person's switchable employment there, and "/me/workplaces" when there is none or the
// load or the switch fails with an ordinary error. A switch refused because another one runs
// (WorkplaceChangeRunning) and errors that are not ordinary go to the caller.
[[nodiscard]] QCoro::Task<QString> resolveWorkplaceLink(std::optional<QString> currentStoreId,
                                                        WorkplaceSwitchAction switchTo, WorkplacesLoader loadWorkplaces,
                                                        QString location);

// The switch and the loader that the app's links use: the session controller's switchWorkplace, and
// a fresh GET "/auth/workplaces" (not the provider's list).
WorkplaceSwitchAction workplaceSwitchThrough(std::shared_ptr<SessionController> controller);
WorkplacesLoader workplacesLoaderThrough(std::shared_ptr<AuthApi> api);

// "/home" with "cho_lam" set to the store id.
QString workplaceLinkFor(const QString& storeId);

}  // namespace corvel
