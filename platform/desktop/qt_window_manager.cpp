/*
 * Drives one widget it does not own and filters its events to intercept closes. The guarded
 * pointer turns null when the widget is deleted; from then on commands do nothing and the window
 * queries answer false.
 */
#include "platform/desktop/qt_window_manager.h"

#include <QCloseEvent>

namespace corvel::platform {

void bringWindowToFront(QWidget* window) {
  if (!window) return;
  const Qt::WindowStates state = window->windowState();
  // Clears just the minimised flag, so a window that was maximised before comes back maximised.
  if (state & Qt::WindowMinimized) window->setWindowState(state & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

QtWindowManager::QtWindowManager(QWidget* window) : window_(window) {
  if (window_) window_->installEventFilter(this);
}

QtWindowManager::~QtWindowManager() {
  if (window_) window_->removeEventFilter(this);
}

void QtWindowManager::show() {
  if (window_) window_->show();
}

void QtWindowManager::hide() {
  if (window_) window_->hide();
}

void QtWindowManager::focus() { bringWindowToFront(window_); }

bool QtWindowManager::isVisible() const { return window_ && window_->isVisible(); }

bool QtWindowManager::isMinimized() const { return window_ && window_->isMinimized(); }

// Undoes one step at a time: a maximised window that was minimised returns to maximised first, and
// a second call makes it normal.
void QtWindowManager::restore() {
  if (!window_) return;
  const Qt::WindowStates state = window_->windowState();
  if (state & Qt::WindowMinimized) {
    window_->setWindowState(state & ~Qt::WindowMinimized);
  } else {
    window_->setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }
  window_->show();
}

void QtWindowManager::maximize() {
  if (window_) window_->showMaximized();
}

bool QtWindowManager::isMaximized() const { return window_ && window_->isMaximized(); }

void QtWindowManager::unmaximize() {
  if (window_) window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
}

void QtWindowManager::setFullScreen(bool fullScreen) {
  if (!window_) return;
  const Qt::WindowStates state = window_->windowState();
  window_->setWindowState(fullScreen ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
  // Changing the state does not show a hidden window, so entering full screen does; leaving it
  // keeps a hidden window hidden.
  if (fullScreen) window_->show();
}

bool QtWindowManager::isFullScreen() const { return window_ && window_->isFullScreen(); }

void QtWindowManager::setPreventClose(bool prevent) { preventClose_ = prevent; }

bool QtWindowManager::isPreventClose() const { return preventClose_; }

void QtWindowManager::destroy() {
  preventClose_ = false;
  // Later, not now: the call may come from inside one of the window's own event handlers.
  if (window_) window_->deleteLater();
}

bool QtWindowManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close && preventClose_) {
    // Ignoring the event tells Qt that the close was refused, and returning true keeps it from the
    // window's own close handler. With preventClose_ unset the event passes through untouched.
    event->ignore();
    Q_EMIT closeRequested();
    return true;
  }
  return false;
}

}  // namespace corvel::platform
