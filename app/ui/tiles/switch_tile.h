#pragma once
// A toggle switch for a settings row: shows the value, reports a change, disabled without a
// change handler; the row's visible label is the caller's, the semantic label is read out.

#include <QWidget>
#include <functional>

namespace corvel {

class ToggleSwitch;

class SwitchTile : public QWidget {
  Q_OBJECT
 public:
  SwitchTile(bool value, std::function<void(bool)> onChanged, const QString& semanticLabel, QWidget* parent = nullptr);

  void setValue(bool value);
  bool value() const;
  ToggleSwitch* toggle() const { return toggle_; }

 private:
  ToggleSwitch* toggle_;
};

}  // namespace corvel
