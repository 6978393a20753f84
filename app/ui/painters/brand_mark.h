#pragma once
// The brand's mark in a square of the given size.

#include <QWidget>

namespace corvel {

class BrandMark : public QWidget {
  Q_OBJECT
 public:
  explicit BrandMark(int size, bool white = false, QWidget* parent = nullptr);

  bool isWhite() const { return white_; }
  void setWhite(bool white);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
  bool white_;
};

}  // namespace corvel
