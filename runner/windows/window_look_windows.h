#pragma once
// How the program's windows look on Windows.

#include <QObject>

namespace corvel::runner {

// While it lives: every top-level window shows the program's icon (resource 101; the toolkit's own
// window classes carry none of ours) and a title bar in the user's light or dark app mode, applied
// when the window's native window is created and again on each colourisation change.
class WindowLook : public QObject {
 public:
  WindowLook();
  ~WindowLook() override;

  // The system's colours or app mode changed: every top-level window follows again.
  void colorizationChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvel::runner
