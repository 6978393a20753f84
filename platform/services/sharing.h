#pragma once
// Handing a text to the user to pass on (on the desktop, through the clipboard).

#include <QString>

namespace corvel::platform {

class Sharing {
 public:
  virtual ~Sharing() = default;
  virtual void shareText(const QString& text) = 0;
};

}  // namespace corvel::platform
