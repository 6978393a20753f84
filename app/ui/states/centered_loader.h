#pragma once
// The three bouncing dots of the splash screen, centred, in the brand colour: size 26, one cycle
// per 1.4 s.

#include <QWidget>

namespace corvel {

class BouncingDots;

class CenteredLoader : public QWidget {
  Q_OBJECT
 public:
  static constexpr int loaderSize = 26;

  explicit CenteredLoader(int padding = 0, QWidget* parent = nullptr);
  BouncingDots* dots() const { return dots_; }

 private:
  BouncingDots* dots_;
};

}  // namespace corvel
