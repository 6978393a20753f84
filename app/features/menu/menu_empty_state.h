#pragma once
// Nothing in a menu list yet: the restaurant-menu icon, the title and an optional body, centred.

#include "app/ui/states/empty_state_view.h"

namespace corvel {

class MenuEmptyState final : public EmptyStateView {
  Q_OBJECT
 public:
  explicit MenuEmptyState(const QString& title, std::optional<QString> body = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace corvel
