#pragma once
// The loader of three dots that grow and shrink in turn, each a fifth of a cycle after the one
// before, in a box twice as wide as it is high; and its still form for reduced motion.

#include <QColor>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

namespace corvel {

class BouncingDots final : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds defaultCycle{1400};

  // `size` is the box's height and twice a dot's largest diameter.
  BouncingDots(int size, QColor color, std::chrono::milliseconds cycle = defaultCycle, QWidget* parent = nullptr);

  std::chrono::milliseconds cycle() const { return cycle_; }
  // How far the running cycle is, from 0 to 1.
  qreal phase() const;
  // The scale (0 to 1) of dot `index` (0, 1, 2) at `phase`.
  static qreal dotScale(int index, qreal phase);
  // The dots move only while shown.
  bool isAnimating() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int size_;
  QColor color_;
  std::chrono::milliseconds cycle_;
  QVariantAnimation* animation_;
};

// Three still dots of `diameter` with `margin` on each side, in a row `height` high.
class StaticDots final : public QWidget {
  Q_OBJECT
 public:
  StaticDots(int diameter, int margin, int height, QColor color, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int diameter_;
  int margin_;
  int height_;
  QColor color_;
};

}  // namespace corvel
