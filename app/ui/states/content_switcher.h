#pragma once
// Switchers that cross-fade from one child to the next, keyed by the child's element key (its
// objectName): a child with the key of the one shown replaces it at once; a new key fades the old
// child out behind while the new one fades in. Both are painted as snapshots while they move; the
// live child shows once the switch has ended. Durations go through motionDuration, so with
// animations disabled the switch is instant.

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <chrono>

class QPainter;
class QVariantAnimation;

namespace corvel {

// A widget that draws all of itself in one call, with no widgets inside it: its paintEvent is
// paintWhole on a painter of itself.
class SelfPainting {
 public:
  virtual void paintWhole(QPainter& painter) const = 0;

 protected:
  ~SelfPainting() = default;
};

// The widget as grab() pictures it. A SelfPainting widget is drawn straight into the picture:
// grab() first sends every pending move and resize of the whole window (or, for a hidden widget,
// lays the whole window out), which in a window of thousands of widgets costs far more than the
// chip being pictured.
QPixmap snapshotOf(QWidget* widget);

class CrossFadeSwitcher : public QWidget {
  Q_OBJECT
 public:
  struct Motion {
    std::chrono::milliseconds in;
    std::chrono::milliseconds out;
    qreal slide = 0;  // the entering child rises from this share of its height below its place
    Qt::Alignment alignment = Qt::AlignCenter;
    bool fillWidth = false;  // children take the whole width
  };

  // Takes the child (owned); the previous one goes.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }
  QString currentKey() const;

  bool isSwitching() const;
  QVariantAnimation* transition() const { return transition_; }
  // The opacity and downward offset of the entering child, and the opacity of the leaving one.
  qreal enteringOpacity() const;
  qreal enteringOffset() const;
  qreal leavingOpacity() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  CrossFadeSwitcher(Motion motion, QWidget* parent);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect childRect(const QWidget* child) const;
  void finishSwitch();
  qreal enterProgress() const;
  qreal leaveProgress() const;

  Motion motion_;
  QPointer<QWidget> child_;
  QPixmap entering_;
  QPixmap leaving_;
  QRect leavingRect_;
  QVariantAnimation* transition_;
  int inMs_ = 0;
  int outMs_ = 0;
};

// Whole content blocks: 220 ms in, 140 ms out, fade only, aligned to the top centre.
class ContentSwitcher : public CrossFadeSwitcher {
  Q_OBJECT
 public:
  explicit ContentSwitcher(QWidget* child = nullptr, QWidget* parent = nullptr);
};

}  // namespace corvel
