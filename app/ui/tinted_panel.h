#pragma once
// A rounded box filled with one tint around its content (a prompt, a status line, a note).

#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

class TintedPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int cornerRadius = 14;

  TintedPanel(QColor fill, int padding, QWidget* parent = nullptr);

  QVBoxLayout* column() const { return column_; }
  void setFill(const QColor& fill);
  QColor fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QVBoxLayout* column_;
};

}  // namespace corvel
