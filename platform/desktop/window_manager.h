#pragma once
// The program's main window as the app sees it: shown, hidden, focused, full screen, and closes that the
// app may intercept (close to tray).

#include <QObject>

namespace corvel::platform {

class WindowManager : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void show() = 0;
  virtual void hide() = 0;
  // Brings the window to the front and gives it the keyboard focus (restoring it when minimised).
  virtual void focus() = 0;
  virtual bool isVisible() const = 0;
  virtual bool isMinimized() const = 0;
  // Leaves the minimised or maximised state.
  virtual void restore() = 0;
  // Maximises in both directions.
  virtual void maximize() = 0;
  virtual bool isMaximized() const = 0;
  // Leaves the maximised state only; the window manager may take a moment to follow.
  virtual void unmaximize() = 0;
  virtual void setFullScreen(bool fullScreen) = 0;
  virtual bool isFullScreen() const = 0;
  // While set, a close request (title bar, system menu) does not close the window; closeRequested tells.
  virtual void setPreventClose(bool prevent) = 0;
  virtual bool isPreventClose() const = 0;
  // Destroys the window, whatever setPreventClose says; the program then ends.
  virtual void destroy() = 0;

 Q_SIGNALS:
  // The user asked to close the window while closes are prevented.
  void closeRequested();
};

}  // namespace corvel::platform
