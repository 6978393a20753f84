#pragma once

#include "app/core/l10n/app_localizations.h"

class QWidget;

namespace corvel {

// The text object of the view's localization scope, or null while the view stands outside one
// (a page that the router builds before its widget has joined the window).
const AppLocalizations* scopedLocalizations(const QWidget* view);

}  // namespace corvel
