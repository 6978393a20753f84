#pragma once
// Five stars in a row: the score's whole stars solid in amber, the rest outlined in light grey.

#include "app/ui/palette.h"

#include <QWidget>

namespace corvel {

// The score rounded half away from zero and held between 0 and 5.
int filledStars(double score);

class StarRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int starCount = 5;
  static constexpr int gap = 4;
  static constexpr QRgb filledColor = palette::warning;
  static constexpr QRgb emptyColor = palette::outline;

  StarRow(double score, double size, QWidget* parent = nullptr);
  void setScore(double score);
  int filled() const { return filledStars(score_); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double score_;
  double size_;
};

}  // namespace corvel
