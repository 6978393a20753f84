#include "app/features/menu/dishes_tab.h"

namespace corvel {

DishesTab::DishesTab(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("dishes-tab")); }

}  // namespace corvel
