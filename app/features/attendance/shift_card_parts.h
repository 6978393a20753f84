#pragma once
// The pieces of the shift card: the thin bar of how far the shift has gone, and its white pill
// of the one clock action.

#include "app/features/shifts/shift_assignment.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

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
