/*
 * Nests a content widget in a frameless scroll area, wraps that in the pull-to-refresh widget and
 * fills the page with it.
 */
#include "app/ui/scroll/scrolling_page.h"

#include "app/ui/column.h"
#include "app/ui/states/refreshable_scroll.h"

#include <QScrollArea>

namespace corvel {

ScrollingPage makeScrollingPage(QWidget* page, ExtraRefresh extra) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, which matters because the horizontal bar is off.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  scroll->setWidget(content);
  auto* refresh = new RefreshableScroll(scroll, std::move(extra), page);
  makeColumn(page)->addWidget(refresh);
  return {scroll, content, refresh};
}

}  // namespace corvel
