#include "app/features/menu/option_groups_tab.h"

namespace corvel {

OptionGroupsTab::OptionGroupsTab(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("option-groups-tab")); }

}  // namespace corvel
