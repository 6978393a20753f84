#pragma once
// A frame around one widget that keeps a change inside it from laying out everything above it.
// Qt lays out every ancestor again whenever a widget's layout settles, and at once when a widget
// inside is shown, whether or not any size changed: in a long list each change of a row's text or
// chip cost what the whole list holds. The frame has no layout of its own, so the cascade ends
// here; when its widget settles it measures it and tells its own parent only when the widget's
// size hints or its height for the frame's width changed.

#include <QSize>
#include <QWidget>

namespace corvel {

class LayoutBoundary final : public QWidget {
  Q_OBJECT
 public:
  // Takes the child (owned), which fills the frame; the frame takes the child's size policy.
  explicit LayoutBoundary(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Measure {
    QSize hint;
    QSize minimum;
    int height = -1;  // for the frame's width, when the child's height depends on its width
    friend bool operator==(const Measure&, const Measure&) = default;
  };
  Measure measure() const;
  // Measures again and tells the parent when anything changed.
  void settle();

  QWidget* child_;
  Measure measured_;
};

}  // namespace corvel
