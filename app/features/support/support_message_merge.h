#pragma once
// How a fresh page of the newest messages joins the messages shown.

#include "app/features/support/support_message.h"

#include <QList>

namespace corvel {

struct SupportMerge {
  QList<SupportMessage> messages;  // the newest first
  bool reset = false;              // the newest messages now belong to another session
};

// When the page's newest message and the shown list's newest belong to two different sessions
// (both known): the page alone, reset. Otherwise the page followed by the shown messages whose id
// the page lacks, in their order.
SupportMerge mergeSupportMessages(const QList<SupportMessage>& page, const QList<SupportMessage>& shown);

// The same length and the same ids place by place.
bool sameMessageIds(const QList<SupportMessage>& a, const QList<SupportMessage>& b);

}  // namespace corvel
