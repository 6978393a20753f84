/*
 * Sets up the window with a layout free of margins and spacing, so the view fills it.
 */
#include "runner/main_window.h"

#include <QVBoxLayout>

namespace corvel::runner {

QString mainWindowTitle() { return QStringLiteral("Corvel Staff"); }

MainWindow::MainWindow() {
  setObjectName(QStringLiteral("main-window"));
  setWindowTitle(mainWindowTitle());
  // Without this a close would only hide the window, and destroyed() would not follow.
  setAttribute(Qt::WA_DeleteOnClose);
  move(origin);
  resize(initialSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void MainWindow::setView(QWidget* view) { layout()->addWidget(view); }

}  // namespace corvel::runner
