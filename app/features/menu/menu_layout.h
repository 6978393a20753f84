#pragma once
// The paddings of the menu pages, by the width of the window.

#include <QMargins>

class QWidget;

namespace corvel {

// 32 from 1024 px, 28 from 744 px, else 16.
int menuSidePadding(double screenWidth);
int menuSidePadding(const QWidget* view);
// menuSidePadding left and right, nothing at the top, bottomBarInset + 16 at the bottom.
QMargins menuListPadding(const QWidget* view);

}  // namespace corvel
