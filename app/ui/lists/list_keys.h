#pragma once
// The keys of a list's items by their ids: prefix + id, or prefix + "#" + the place for an item
// whose id is empty or came earlier in the list (a keyed list counts a repeated key once).

#include <QString>
#include <QStringList>

namespace corvel {

QStringList listKeysOf(const QStringList& ids, const QString& prefix);

}  // namespace corvel
