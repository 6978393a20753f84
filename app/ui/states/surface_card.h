#pragma once
// A white card: 1 px border #E2E8F0, corner radius 20, the given padding around the child.

#include <QWidget>

namespace corvel {

class SurfaceCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 20;

  explicit SurfaceCard(QWidget* child, int padding = 16, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
};

}  // namespace corvel
