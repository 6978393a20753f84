#pragma once
// The Google sign-in G in a square of the given size.

#include <QWidget>

namespace corvel {

class GoogleLogoMark : public QWidget {
  Q_OBJECT
 public:
  explicit GoogleLogoMark(int size, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
};

}  // namespace corvel
