#pragma once
// The shift card's white pill of the one clock action.

#include <QAbstractButton>
#include <QWidget>
#include <functional>

namespace corvel {

class ShiftActionButton final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ShiftActionButton(QWidget* parent);

  // No action: drawn faded and taps are ignored.
  void setAction(const QString& label, std::function<void()> onPressed);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::function<void()> onPressed_;
};

}  // namespace corvel
