#pragma once
// The welcome tour's page dots: one per page, 8 px high and 3 px apart on each side, fully
// rounded; the current one 22 px wide in the accent colour, the others 8 px wide in the outline
// colour. A change of page moves width and colour over 200 ms (at once with the view's
// animations disabled).

#include <QList>
#include <QWidget>
#include <chrono>

class QVariantAnimation;

namespace corvel {

class TourDots final : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds changeDuration{200};
  static constexpr int dotHeight = 8;
  static constexpr int dotWidth = 8;
  static constexpr int currentDotWidth = 22;
  static constexpr int dotMargin = 3;

  explicit TourDots(QWidget* parent = nullptr);

  // The dot count and the current dot; a change of the current dot alone moves, a change of
  // the count shows the new dots at once.
  void setDots(int count, int current);
  int count() const { return emphasis_.size(); }
  int current() const { return current_; }
  const QVariantAnimation* animation() const { return animation_; }
  // How far a dot is the current one now, from 0 (not) to 1.
  qreal emphasisOf(int index) const { return emphasis_.value(index); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setProgress(qreal progress);

  QList<qreal> emphasis_;
  QList<qreal> from_;
  int current_ = 0;
  QVariantAnimation* animation_;
};

}  // namespace corvel
