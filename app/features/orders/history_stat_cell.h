#pragma once
// One figure of the order history's summary bar: the value over its label.

#include <QWidget>

namespace corvel {

class ElidedLabel;

// One number over its label.
class HistoryStatCell final : public QWidget {
  Q_OBJECT
 public:
  HistoryStatCell(const QString& value, const QString& label, QWidget* parent);
  void setValue(const QString& value);
  QString value() const;
  QString label() const;

 private:
  ElidedLabel* value_;
  ElidedLabel* label_;
};

}  // namespace corvel
