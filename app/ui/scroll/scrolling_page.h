#pragma once
// The frame of a page that scrolls as one column under pull to refresh: the scroll area, the
// content widget the page fills, and the refresh around them.

#include "app/ui/refresh_data_groups.h"

#include <QWidget>

class QScrollArea;

namespace corvel {

class RefreshableScroll;

struct ScrollingPage {
  QScrollArea* scroll;
  QWidget* content;  // the page's widgets go here; it paints no ground of its own
  RefreshableScroll* refresh;
};

// Fills `page` with the frame; a pull reloads every data group, then awaits `extra`.
ScrollingPage makeScrollingPage(QWidget* page, ExtraRefresh extra);

}  // namespace corvel
