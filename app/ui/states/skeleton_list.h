#pragma once
// The loading placeholder of list screens: three shimmering blocks (120 high, radius 12, 12 px
// apart) that fade in one after another.

class QWidget;

namespace corvel {

QWidget* skeletonList(QWidget* parent = nullptr);

}  // namespace corvel
