#pragma once
// The header of one day of the order history.

#include <QWidget>

namespace corvel {

class ElidedLabel;

// The label of a day, grey, at most two lines.
class HistoryDayHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryDayHeader(QWidget* parent);
  void setLabel(const QString& label);
  QString label() const;

 private:
  ElidedLabel* label_;
};

}  // namespace corvel
