#pragma once
// A view that wraps one child and shows it unchanged: the least form of the gates and overlays
// that lie around a page until they get their bodies.

#include <QWidget>

namespace corvel {

class PassThroughView : public QWidget {
  Q_OBJECT
 public:
  // Takes `child` in (it may be null).
  explicit PassThroughView(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }
  // Takes `child` in place of the one it had, which goes.
  void setChild(QWidget* child);

 private:
  QWidget* child_ = nullptr;
};

}  // namespace corvel
