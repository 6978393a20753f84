#pragma once
// One row of the cancel reasons: a rounded, selectable row with a radio dot and its label.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace corvel {

// A circle with a thick teal ring when selected, a thin grey ring otherwise.
class ReasonRadioDot : public QWidget {
  Q_OBJECT
 public:
  static constexpr int diameter = 20;

  explicit ReasonRadioDot(QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override { return {diameter, diameter}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool selected_ = false;
};

// Its colours move over 120 ms: a light teal ground and a teal border when selected, a light grey
// ground while hovered or pressed, white with a light border otherwise. Disabled, it does nothing.
class CancelReasonOption : public QWidget {
  Q_OBJECT
 public:
  static constexpr int colourMillis = 120;

  explicit CancelReasonOption(const QString& label, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString label() const;
  // The ground and border it shows now (the end of a running animation).
  QColor targetBackground() const;
  QColor targetBorder() const;

 Q_SIGNALS:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();

  ReasonRadioDot* dot_;
  QLabel* label_;
  QVariantAnimation* background_;
  QVariantAnimation* border_;
  bool selected_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace corvel
