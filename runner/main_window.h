#pragma once
// The program's main window: "Corvel Staff" at (10, 10), 1280 x 720 logical pixels, made hidden. It hosts
// the app's root view, and closing it destroys it (unless the app prevents the close).

#include <QWidget>

namespace corvel::runner {

class MainWindow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr QPoint origin{10, 10};
  static constexpr QSize initialSize{1280, 720};

  MainWindow();

  // Places view in the window, which owns it from then on.
  void setView(QWidget* view);
};

QString mainWindowTitle();

}  // namespace corvel::runner
