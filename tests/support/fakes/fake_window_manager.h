#pragma once
// A window manager without a window: it keeps the state the app sets and lets a test play the user.

#include "platform/desktop/window_manager.h"

namespace corvel::test {

class FakeWindowManager final : public platform::WindowManager {
  Q_OBJECT
 public:
  void show() override { visible = true; }
  void hide() override { visible = false; }
  void focus() override {
    visible = true;
    minimized = false;
    ++focusCount;
  }
  bool isVisible() const override { return visible; }
  bool isMinimized() const override { return minimized; }
  void restore() override {
    if (minimized) {
      minimized = false;
    } else {
      maximized = false;
      fullScreen = false;
    }
    visible = true;
  }
  void maximize() override {
    maximized = true;
    visible = true;
    ++maximizeCount;
  }
  // The first `maximizedLag` answers after an unmaximize still say maximised, as a slow window
  // manager does.
  bool isMaximized() const override {
    ++maximizedQueries;
    if (lagLeft_ > 0) {
      --lagLeft_;
      return true;
    }
    return maximized;
  }
  void unmaximize() override {
    maximized = false;
    lagLeft_ = maximizedLag;
  }
  void setFullScreen(bool on) override {
    fullScreen = on;
    if (on) visible = true;
  }
  bool isFullScreen() const override { return fullScreen; }
  void setPreventClose(bool prevent) override { preventClose = prevent; }
  bool isPreventClose() const override { return preventClose; }
  void destroy() override {
    destroyed = true;
    visible = false;
  }

  // The user clicks the window's close button: the window hides and is destroyed unless closes are
  // prevented, in which case closeRequested is emitted.
  void userCloses() {
    if (preventClose) {
      Q_EMIT closeRequested();
      return;
    }
    destroy();
  }

  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool fullScreen = false;
  bool preventClose = false;
  bool destroyed = false;
  int focusCount = 0;
  int maximizeCount = 0;
  int maximizedLag = 0;
  mutable int maximizedQueries = 0;

 private:
  mutable int lagLeft_ = 0;
};

}  // namespace corvel::test
