#pragma once
// The thin bar of how far the shift has gone, on the shift card.

#include "app/features/shifts/shift_assignment.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

namespace corvel {

// Drawn for a tinted ground: a pale track and a white fill.
class ShiftProgressBar final : public QWidget {
  Q_OBJECT
 public:
  explicit ShiftProgressBar(QWidget* parent);

  // The shift clocked in at `clockInAt` with today's assignment, if any, as it stands at `now`.
  void setShift(const std::optional<ShiftAssignment>& assignment, const QDateTime& clockInAt, const QDateTime& now);
  double fraction() const { return fraction_; }

  QSize sizeHint() const override { return {160, 6}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
};

}  // namespace corvel
