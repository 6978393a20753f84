#pragma once
// The navigation tables of the home shell and the permission rules that the shell and the router's
// redirect share: which tabs and menu entries a permission set allows, which locations it may open,
// and where "home" is. They stand below both rooms, so neither includes the other.

#include "app/auth/staff.h"
#include "app/core/l10n/app_localizations.h"

#include <QList>
#include <QString>
#include <optional>

namespace corvel {

// The query parameter that carries a location the permissions refused to the home page.
inline constexpr char refusedLocationQuery[] = "tu_choi";

struct NavEntry {
  QString path;
  QString icon;  // a Material icon name
  TextPair label;
  std::optional<QString> permissionKey;  // none: everybody may open it

  QString labelIn(const AppLocalizations& l10n) const { return l10n.text(label); }
};

// Which group of the menu a group is; code looks groups up by it, never by their label.
enum class NavGroupKey { mine, work };

struct NavGroup {
  NavGroupKey key;
  TextPair label;
  QList<NavEntry> entries;

  QString labelIn(const AppLocalizations& l10n) const { return l10n.text(label); }
};

inline constexpr TextPair navGroupMineLabel{"Của tôi", "Mine"};
inline constexpr TextPair navGroupWorkLabel{"Công việc", "Work"};

// The tabs, in order: "/home", "/orders", "/tables", "/me".
const QList<NavEntry>& navTabs();
// The menu groups, in order: "Mine", then "Work".
const QList<NavGroup>& navMenuGroups();
// The entries of the group with `key`.
const QList<NavEntry>& navGroupEntries(NavGroupKey key);
// The tabs followed by the entries of every group, in table order.
const QList<NavEntry>& allNavEntries();

// True when the entry has no permission key or the set holds it.
bool entryAllowed(const NavEntry& entry, const PermissionSet& permissions);

// Whether `location` is `path` itself or lies below it ("/orders/7" below "/orders").
bool locationWithin(const QString& location, const QString& path);

// Whether the router may show the location (a path without query): the entry with the longest
// path that the location lies within decides; a location that no entry covers is allowed.
bool canOpenLocation(const QString& location, const PermissionSet& permissions);

// The path of the first tab the set allows; "/me" when it allows none.
QString homePathFor(const PermissionSet& permissions);
// The same search; none when no tab is allowed.
std::optional<QString> firstAllowedTabPath(const PermissionSet& permissions);

}  // namespace corvel
