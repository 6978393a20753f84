#pragma once
// The frame of the full-window sign-in screens (sign-in, registration): the backdrop gradient and
// the narrow or wide layout, chosen by the window's width and followed as the window resizes.

#include <QPointer>
#include <QWidget>

namespace corvel {

class AuthScreen : public QWidget {
  Q_OBJECT
 public:
  // Below this window width the narrow layout is used.
  static constexpr double wideBreakpoint = 720;

  bool isWideLayout() const { return wide_; }

 protected:
  explicit AuthScreen(QWidget* parent);

  // Lays the screen out narrow or wide; called once at first and then at each change.
  virtual void setWideLayout(bool wide) = 0;
  // Picks the layout for the window's present width.
  void applyLayout();

  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool wide_ = false;
  bool layoutKnown_ = false;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace corvel
