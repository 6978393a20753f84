#pragma once
// One choice of a row of pills: a filled button while selected, else an outlined one, 44 px high,
// its label on one line cut with an ellipsis.

#include <QString>
#include <QWidget>
#include <functional>

namespace corvel {

class PrimaryButton;
class SecondaryButton;

class ChoicePill final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int pillHeight = 44;

  ChoicePill(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString label() const { return label_; }
  // The button shown now.
  QWidget* button() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitLabel();

  QString label_;
  bool selected_;
  PrimaryButton* selectedButton_;
  SecondaryButton* plainButton_;
};

}  // namespace corvel
