#pragma once
// The shell route's view around its navigator: the new-order alert around the resume refresher
// around the back handler around the home shell around a column of the permission-denied banner,
// the system notice, the notifications-off banner and the page area, which takes the rest.

#include "platform/router/router_state.h"

class QWidget;

namespace corvel {

// Made in `parent`.
QWidget* buildShell(const platform::RouterState& state, QWidget* navigator, QWidget* parent);

}  // namespace corvel
