/*
 * Joins a fresh page to the messages on show by id, and compares two lists by their ids alone.
 */
#include "app/features/support/support_message_merge.h"

#include <QSet>

namespace corvel {

SupportMerge mergeSupportMessages(const QList<SupportMessage>& page, const QList<SupportMessage>& shown) {
  const QString newestPage = page.isEmpty() ? QString() : page.first().sessionId;
  const QString newestShown = shown.isEmpty() ? QString() : shown.first().sessionId;
  // An empty list or session id on either side proves no change of session, so it goes on to the
  // merge.
  if (!newestPage.isEmpty() && !newestShown.isEmpty() && newestPage != newestShown) return {page, true};
  QSet<QString> pageIds;
  for (const SupportMessage& message : page) pageIds.insert(message.id);
  SupportMerge merged{page, false};
  // Page 5, 4, 3 and shown 4, 3, 2 give 5, 4, 3, 2, with the page's copies of 4 and 3.
  for (const SupportMessage& message : shown) {
    if (!pageIds.contains(message.id)) merged.messages.append(message);
  }
  return merged;
}

bool sameMessageIds(const QList<SupportMessage>& a, const QList<SupportMessage>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a.at(i).id != b.at(i).id) return false;
  }
  return true;
}

}  // namespace corvel
