#pragma once
// The displays the program runs on.

#include <QRect>
#include <QSize>

namespace corvel::platform {

struct DisplayInfo {
  QSize size;             // logical pixels
  QRect availableArea;    // without task bars and docks, logical pixels
  qreal scaleFactor = 1;  // device pixels per logical pixel
  friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

class ScreenInfo {
 public:
  virtual ~ScreenInfo() = default;
  virtual DisplayInfo primaryDisplay() const = 0;
};

}  // namespace corvel::platform
