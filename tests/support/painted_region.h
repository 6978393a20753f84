#pragma once
// While it lives, collects the part of a window that its widgets paint, in the window's
// coordinates (each pixel once, however many widgets painted it).

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace corvel::test {

class PaintedRegion final : public QObject {
 public:
  explicit PaintedRegion(QWidget* window);
  ~PaintedRegion() override;

  QRegion region() const { return painted_; }
  void clear() {
    painted_ = QRegion();
    painters_.clear();
  }
  // The widgets that painted outside of allowed, each with the part it painted there.
  QString paintersOutside(const QRegion& allowed) const;
  // The painted part that lies outside of what is allowed.
  QRegion outside(const QRegion& allowed) const { return painted_ - allowed; }
  // Where the widget is now, in the window's coordinates.
  QRect placeOf(const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QRegion painted_;
  QList<QPair<QString, QRegion>> painters_;
};

// Whether the window's items have all made their entry (their fades paint as they run).
bool entriesDone(const QWidget* window);

// A region's rectangles, for a failure's message.
QString describeRegion(const QRegion& region);

}  // namespace corvel::test
