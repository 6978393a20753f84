/*
 * Builds the navigation tables on first use and answers permission questions by walking them. Tabs
 * and menu groups are flattened into one list; a location is matched against it, and the closest
 * entry lends its permission key to the decision. The home path comes from the tabs alone, in
 * table order. The tables are function-local statics that nothing changes once built, so the
 * references and pointers into them stay good until the program exits.
 */
#include "app/auth/nav_entry.h"

namespace corvel {
namespace {

// Path, icon and key are read as Latin-1, so Vietnamese text belongs in the label only. Without a
// key the entry is open to everybody.
NavEntry entry(const char* path, const char* icon, TextPair label, const char* key = nullptr) {
  return NavEntry{QString::fromLatin1(path), QString::fromLatin1(icon), label,
                  key ? std::optional<QString>(QString::fromLatin1(key)) : std::nullopt};
}

}  // namespace

const QList<NavEntry>& navTabs() {
  static const QList<NavEntry> tabs{
      entry("/home", "home_outlined", {"Ca làm", "Shift"}),
      entry("/orders", "receipt_long", {"Đơn", "Orders"}, "orders"),
      entry("/tables", "grid_view_outlined", {"Bàn", "Tables"}, "tables"),
      entry("/me", "tune", {"Thêm", "More"}),
  };
  return tabs;
}

const QList<NavGroup>& navMenuGroups() {
  static const QList<NavGroup> groups{
      NavGroup{NavGroupKey::mine,
               navGroupMineLabel,
               {
                   entry("/me/workplaces", "storefront", {"Chỗ làm của tôi", "My workplaces"}),
                   entry("/me/attendance", "schedule", {"Chấm công của tôi", "My attendance"}),
                   entry("/me/shifts", "event_note", {"Ca của tôi", "My shifts"}),
                   entry("/me/leave", "calendar_month", {"Nghỉ phép", "Leave"}),
                   entry("/me/payslips", "payment", {"Phiếu lương", "Payslips"}),
                   entry("/me/performance", "bar_chart_outlined", {"Hiệu suất & đánh giá", "Performance & reviews"}),
               }},
      NavGroup{NavGroupKey::work,
               navGroupWorkLabel,
               {
                   entry("/inventory", "inventory_2", {"Kho", "Stock"}, "inventory"),
                   entry("/menu", "menu_book_outlined", {"Thực đơn", "Menu"}, "menu"),
                   entry("/kitchen", "soup_kitchen", {"Bếp", "Kitchen"}, "kitchen"),
                   entry("/kitchen/feedback", "rate_review_outlined", {"Khách chấm món", "Dish feedback"}, "kitchen"),
                   entry("/history", "history", {"Lịch sử", "History"}, "orders.history"),
                   entry("/me/deliveries", "location_on", {"Giao hàng", "Deliveries"}, "delivery"),
                   entry("/me/tasks", "checklist", {"Việc được giao", "My tasks"}),
                   entry("/me/tickets", "sticky_note_2", {"Phiếu yêu cầu nội bộ", "Internal requests"}),
               }},
  };
  return groups;
}

const QList<NavEntry>& navGroupEntries(NavGroupKey key) {
  // Gives the returned reference something lasting to point to when no group has the key.
  static const QList<NavEntry> none;
  for (const NavGroup& group : navMenuGroups()) {
    if (group.key == key) return group.entries;
  }
  return none;
}

const QList<NavEntry>& allNavEntries() {
  static const QList<NavEntry> all = [] {
    // A copy, so appending the groups leaves the tabs themselves as they are.
    QList<NavEntry> entries = navTabs();
    for (const NavGroup& group : navMenuGroups()) entries += group.entries;
    return entries;
  }();
  return all;
}

bool entryAllowed(const NavEntry& entry, const PermissionSet& permissions) {
  return !entry.permissionKey || permissions.contains(*entry.permissionKey);
}

bool locationWithin(const QString& location, const QString& path) {
  if (location == path) return true;
  // The size test keeps at() in range, and the slash test keeps out mere look-alikes: "/orders/7"
  // has '/' at index 7 and lies below "/orders", while "/orders2" has '2' there and does not.
  return location.size() > path.size() && location.startsWith(path) && location.at(path.size()) == u'/';
}

bool canOpenLocation(const QString& location, const PermissionSet& permissions) {
  const NavEntry* kept = nullptr;
  for (const NavEntry& entry : allNavEntries()) {
    if (!locationWithin(location, entry.path)) continue;
    // "/me/deliveries/4" lies within "/me" (3 characters) and "/me/deliveries" (14). The longer
    // path wins, so the key "delivery" is needed although "/me" is open to everybody.
    if (!kept || entry.path.size() > kept->path.size()) kept = &entry;
  }
  return !kept || entryAllowed(*kept, permissions);
}

std::optional<QString> firstAllowedTabPath(const PermissionSet& permissions) {
  for (const NavEntry& tab : navTabs()) {
    // "/home" comes first and has no key, so with this table even an empty set gets "/home".
    if (entryAllowed(tab, permissions)) return tab.path;
  }
  return std::nullopt;
}

QString homePathFor(const PermissionSet& permissions) {
  return firstAllowedTabPath(permissions).value_or(QStringLiteral("/me"));
}

}  // namespace corvel
