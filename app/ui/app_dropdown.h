#pragma once
// A drop-down picker of one value among labelled options, in a 44 px field box under an optional
// label. Only focus colours the box. AppDropdown<T> keeps the values; AppDropdownBase is the widget.

#include "app/ui/interaction_state.h"

#include <QComboBox>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

class FieldBoxBase;
class FieldFrame;

class AppDropdownBase : public QWidget {
  Q_OBJECT
 public:
  static constexpr int boxHeight = 44;

  void setLabel(const QString& label);
  QComboBox* picker() const { return picker_; }
  FieldBoxBase* box() const { return box_; }
  FieldFrame* frame() const { return frame_; }
  InteractionStates states() const;

 protected:
  explicit AppDropdownBase(QWidget* parent);
  void setOptionLabels(const QStringList& labels, int currentIndex);
  void setCurrentIndex(int index);
  int currentIndex() const { return picker_->currentIndex(); }
  // A choice by the user.
  virtual void chosen(int index) = 0;

 private:
  QComboBox* picker_;
  FieldBoxBase* box_;
  FieldFrame* frame_;
  bool settingUp_ = false;
};

template <typename T>
class AppDropdown : public AppDropdownBase {
 public:
  struct Item {
    T value;
    QString label;
  };

  explicit AppDropdown(QWidget* parent = nullptr) : AppDropdownBase(parent) {}

  void setItems(QList<Item> items) {
    items_ = std::move(items);
    QStringList labels;
    for (const Item& item : items_) labels << item.label;
    setOptionLabels(labels, indexOf(value_));
  }
  // The value shown; none (or a value without an item) shows no choice.
  void setValue(std::optional<T> value) {
    value_ = std::move(value);
    setCurrentIndex(indexOf(value_));
  }
  std::optional<T> value() const { return value_; }
  // Called with the value the user picks.
  void setOnChanged(std::function<void(const T&)> onChanged) { onChanged_ = std::move(onChanged); }

 protected:
  void chosen(int index) override {
    if (index < 0 || index >= items_.size()) return;
    value_ = items_[index].value;
    if (onChanged_) onChanged_(items_[index].value);
  }

 private:
  int indexOf(const std::optional<T>& value) const {
    if (!value) return -1;
    for (int i = 0; i < items_.size(); ++i) {
      if (items_[i].value == *value) return i;
    }
    return -1;
  }

  QList<Item> items_;
  std::optional<T> value_;
  std::function<void(const T&)> onChanged_;
};

}  // namespace corvel
