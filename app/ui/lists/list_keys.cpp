/*
 * Builds one key per id, in order: ids "a", "" and "a" with prefix "p" give "pa", "p#1" and "p#2".
 */
#include "app/ui/lists/list_keys.h"

#include <QSet>

namespace corvel {

QStringList listKeysOf(const QStringList& ids, const QString& prefix) {
  QStringList keys;
  QSet<QString> seen;
  for (int index = 0; index < ids.size(); ++index) {
    const QString& id = ids.at(index);
    const bool unique = !id.isEmpty() && !seen.contains(id);
    seen.insert(id);
    keys.append(unique ? QString(prefix + id) : QString(prefix + u'#' + QString::number(index)));
  }
  return keys;
}

}  // namespace corvel
