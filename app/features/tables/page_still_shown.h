#pragma once
// Whether a page whose flow waited (on a dialog, a sheet, the clock-in check) may go on to open
// the next dialog or navigate: it still exists and is still shown in its window. The router hides
// a page it removes at once and deletes it later, so a choice made in the same turn as a sign-out
// or a replaced route reaches a page that still exists but is no longer on screen.

#include "platform/async/guard.h"

#include <QWidget>

namespace corvel {

template <typename Page>
bool pageStillShown(const platform::Guard<Page>& self) {
  const Page* page = self.get();
  return page && page->isVisibleTo(page->window());
}

}  // namespace corvel
