#pragma once
// The small round mark of being on shift on the shift card.

#include <QColor>
#include <QWidget>

namespace corvel {

// The small round mark of being on shift, in the colour given.
class StatusDot final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int diameter = 10;

  explicit StatusDot(QWidget* parent);
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

}  // namespace corvel
