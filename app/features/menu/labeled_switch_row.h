#pragma once
// A row of a menu editor: a label taking the free width and a switch at the right that carries
// the same label for assistive technologies. Changing the switch only reports the new value.

#include <QWidget>
#include <functional>

namespace corvel {

class MenuSwitch;
class PlainLabel;

class LabeledSwitchRow final : public QWidget {
  Q_OBJECT
 public:
  LabeledSwitchRow(const QString& label, bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  bool isChecked() const;
  void setChecked(bool value);
  MenuSwitch* switchControl() const { return switch_; }
  PlainLabel* label() const { return label_; }

 private:
  PlainLabel* label_;
  MenuSwitch* switch_;
};

}  // namespace corvel
