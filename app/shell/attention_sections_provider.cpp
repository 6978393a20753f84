/*
 * Collects the paths of the sections to mark by joining the permissions with the answers of the
 * shell sources. The permissions are watched, so a change in them builds the set anew.
 */
#include "app/shell/attention_sections_provider.h"

#include "app/auth/nav_entry.h"
#include "app/auth/session_state.h"
#include "app/shell/shell_sources.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// Whether the first entry with `path` exists and is allowed.
bool firstEntryAllowed(const QString& path, const PermissionSet& permissions) {
  // The first entry with the path decides, even if a later one shares it; an unknown path counts
  // as not allowed.
  for (const NavEntry& entry : allNavEntries()) {
    if (entry.path == path) return entryAllowed(entry, permissions);
  }
  return false;
}

}  // namespace

QSet<QString> buildAttentionSections(platform::Ref ref) {
  const PermissionSet permissions = ref.watch(permissionsProvider);
  const ShellSources& sources = shellSources();
  QSet<QString> sections;

  if (sources.ordersWaiting && sources.ordersWaiting(ref)) {
    for (const char* path : {"/orders", "/kitchen"}) {
      if (firstEntryAllowed(QString::fromLatin1(path), permissions)) sections.insert(QString::fromLatin1(path));
    }
  }

  const QString tables = QStringLiteral("/tables");
  // The source is asked last, so without permission for the tables it is not called.
  if (firstEntryAllowed(tables, permissions) && sources.tableUnpaid && sources.tableUnpaid(ref)) {
    sections.insert(tables);
  }
  return sections;
}

const platform::Provider<QSet<QString>> attentionSectionsProvider{
    buildAttentionSections, {.name = QStringLiteral("attentionSectionsProvider"), .autoDispose = true}};

}  // namespace corvel
