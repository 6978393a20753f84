#pragma once
// The sections of the shell that have pending work: "/orders" and "/kitchen" while an order waits,
// "/tables" while a table has something unpaid, each only when the permissions allow its entry.

#include "platform/reactive/provider.h"

#include <QSet>
#include <QString>

namespace corvel {

QSet<QString> buildAttentionSections(platform::Ref ref);
extern const platform::Provider<QSet<QString>> attentionSectionsProvider;

}  // namespace corvel
