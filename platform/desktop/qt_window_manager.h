#pragma once
// The window manager over one top-level QWidget (the runner's main window).

#include "platform/desktop/window_manager.h"

#include <QPointer>
#include <QWidget>

namespace corvel::platform {

class QtWindowManager final : public WindowManager {
  Q_OBJECT
 public:
  explicit QtWindowManager(QWidget* window);
  ~QtWindowManager() override;

  void show() override;
  void hide() override;
  void focus() override;
  bool isVisible() const override;
  bool isMinimized() const override;
  void restore() override;
  void maximize() override;
  bool isMaximized() const override;
  void unmaximize() override;
  void setFullScreen(bool fullScreen) override;
  bool isFullScreen() const override;
  void setPreventClose(bool prevent) override;
  bool isPreventClose() const override;
  void destroy() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  bool preventClose_ = false;
};

// Shows window, restored when it is minimised (to the state it had before), raised and active.
void bringWindowToFront(QWidget* window);

}  // namespace corvel::platform
