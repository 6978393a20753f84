#pragma once
// The staff member's assigned shifts week by week at "/me/shifts": the week navigator, the strip
// of its seven days, one card per assignment (or a day-off card) from the chosen day to the end of
// the week, declining a shift that has not started, and the way to the leave screen.

#include "app/features/shifts/shift_assignment.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace corvel {

class PlainLabel;
class SecondaryButton;

namespace platform {
class ProviderContainer;
}

// One assignment's card, or the day-off card without one.
class AssignmentCard final : public QWidget {
  Q_OBJECT
 public:
  AssignmentCard(std::optional<ShiftAssignment> assignment, QString dayLabel, QDate day, QDateTime now, QDate weekStart,
                 QWidget* parent);

  QString title() const { return title_; }
  QString timeLine() const { return timeLine_; }
  QString chipLabel() const { return chipLabel_; }

 private:
  QString title_;
  QString timeLine_;
  QString chipLabel_;
};

// Asks for a reason, then declines the shift; the result shows on the window the card was in.
[[nodiscard]] QCoro::Task<> declineAssignment(QWidget* card, platform::ProviderContainer& container,
                                              ShiftAssignment assignment, QString summary, QDateTime weekStart);

class MyShiftsScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;

  explicit MyShiftsScreen(QWidget* parent);

  int weekOffset() const { return weekOffset_; }
  std::optional<QDate> selectedDay() const { return selectedDay_; }
  // The width the card list lays its columns out in.
  int listWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QDate weekStartDate();
  void setWeekOffset(int offset);
  void selectDay(const QDate& day);
  void updateView();
  QWidget* buildWeek();

  int weekOffset_ = 0;
  std::optional<QDate> selectedDay_;
  QVBoxLayout* column_;
  QPointer<QWidget> week_;
  QString weekSignature_;
  QList<ShiftAssignment> shownAssignments_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
