#pragma once
// Whether the menu page that holds a view is still on screen: the router hides a page it takes
// away at once and deletes it later, so an answer that arrives in between finds the view alive but
// must not show anything. A tab hidden behind another tab of the page still counts as shown.

class QWidget;

namespace corvel {

// Marks `page` as the menu page of the views inside it.
void markMenuPage(QWidget* page);
// The view exists and its menu page (else its window) is visible in its window.
bool menuPageShown(const QWidget* view);

}  // namespace corvel
