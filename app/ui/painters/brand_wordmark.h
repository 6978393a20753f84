#pragma once
// The product word "corvel" at the given font size, weight 800, tight letter spacing, line
// height 1.0: the first four letters in ink and the rest in the brand gradient, or all white.

#include "app/ui/palette.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace corvel {

class BrandWordmark : public QWidget {
  Q_OBJECT
 public:
  static constexpr QRgb ink = palette::text;
  static constexpr QRgb gradientStart = palette::brandGradient.start;
  static constexpr QRgb gradientEnd = palette::brandGradient.end;
  static constexpr int headLength = 4;

  static QString word() { return QStringLiteral("corvel"); }

  // font gives the family; its size, weight and spacing are set here.
  explicit BrandWordmark(qreal size, bool white = false, QFont font = QFont(QStringLiteral("BeVietnamPro")),
                         QWidget* parent = nullptr);

  QFont wordFont() const { return font_; }
  bool isWhite() const { return white_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal size_;
  bool white_;
  QFont font_;
};

}  // namespace corvel
