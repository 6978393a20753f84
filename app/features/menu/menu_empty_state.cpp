/*
 * Fixes the icon and object name of EmptyStateView for menu lists; title and body pass through.
 */
#include "app/features/menu/menu_empty_state.h"

namespace corvel {

MenuEmptyState::MenuEmptyState(const QString& title, std::optional<QString> body, QWidget* parent)
    : EmptyStateView(title, QStringLiteral("restaurant_menu"), std::move(body), true, parent) {
  setObjectName(QStringLiteral("menu-empty-state"));
}

}  // namespace corvel
