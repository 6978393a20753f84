#pragma once
// The quantity control of cart lines, dish rows and the dish options sheet: a round minus button,
// the value centred in bold and a round plus button in the brand colour. It keeps no state of its
// own: a press calls onChanged with the new value, and the caller passes the value back in.

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QLabel;

namespace corvel {

// One round button of the stepper.
class StepperButton : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int diameter = 32;

  StepperButton(QString icon, bool filled, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {diameter, diameter}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  bool filled_;
};

class QuantityStepper : public QWidget {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(int)>;

  // Minus is enabled only while value is above min and calls onChanged(value - 1); plus is always
  // enabled and calls onChanged(value + 1), without an upper bound.
  QuantityStepper(int value, OnChanged onChanged, int min = 0, QWidget* parent = nullptr);

  int value() const { return value_; }
  int min() const { return min_; }
  void setValue(int value);

  StepperButton* minusButton() const { return minus_; }
  StepperButton* plusButton() const { return plus_; }

 protected:
  // Names the buttons in the language of the window it is shown in.
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void nameButtons();

  int value_;
  OnChanged onChanged_;
  int min_;
  StepperButton* minus_;
  QLabel* valueLabel_;
  StepperButton* plus_;
};

}  // namespace corvel
