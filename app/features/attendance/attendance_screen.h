#pragma once
// The staff member's attendance of one month at "/me/attendance": the on-shift strip and the
// claim prompt on top, then the month's header with its picker, its summary and one card per day,
// newest first. It writes nothing itself.

#include "app/features/attendance/attendance_status.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace corvel {

class AppLocalizations;

// The month chosen in the picker, or none after Cancel (or when the context is gone).
[[nodiscard]] QCoro::Task<std::optional<QDate>> pickAttendanceMonth(QWidget* context, QDate shown, QDate today);

class AttendanceScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 600;

  explicit AttendanceScreen(QWidget* parent);

  // The first day of the month shown; none means today's month.
  std::optional<QDate> selectedMonth() const { return selectedMonth_; }
  // The month area's width, as its layout reads it.
  int monthWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QDate today();
  QDate shownMonth();
  void updateView();
  void rebuildMonth(const QString& signature, QWidget* month);
  QWidget* buildMonth(const QDate& month, const QDate& today);
  [[nodiscard]] QCoro::Task<> openMonthPicker();

  std::optional<QDate> selectedMonth_;
  QWidget* content_;
  QVBoxLayout* column_;
  QPointer<QWidget> month_;
  QString monthSignature_;
  QList<AttendanceRecord> shownRecords_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
