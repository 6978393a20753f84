/*
 * Gives optional access to the view's texts by turning a std::logic_error from l10nOf into null.
 */
#include "app/shell/scoped_localizations.h"

#include <stdexcept>

namespace corvel {

const AppLocalizations* scopedLocalizations(const QWidget* view) {
  try {
    return &l10nOf(view);
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

}  // namespace corvel
