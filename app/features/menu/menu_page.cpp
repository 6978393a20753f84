#include "app/features/menu/menu_page.h"

#include "app/ui/overlay/overlay_host.h"

#include <QVariant>
#include <QWidget>

namespace corvel {
namespace {
constexpr char menuPageProperty[] = "corvelMenuPage";
}  // namespace

void markMenuPage(QWidget* page) {
  if (page) page->setProperty(menuPageProperty, true);
}

bool menuPageShown(const QWidget* view) {
  if (!view) return false;
  // A dialog or sheet that is closing (its page went, or it was dismissed) shows nothing more.
  const ModalRoute* route = ModalRoute::of(view);
  if (route && route->isClosing()) return false;
  const QWidget* page = view;
  while (page->parentWidget() && !page->property(menuPageProperty).toBool()) page = page->parentWidget();
  if (!page->property(menuPageProperty).toBool()) return view->window()->isVisible();
  return page->isVisibleTo(page->window());
}

}  // namespace corvel
