#pragma once
// The order history's range picker: a dialog with a calendar in which two taps choose the first
// and the last day.

#include "app/ui/dialogs/app_dialog.h"

#include <QDate>
#include <optional>
#include <utility>

class QCalendarWidget;

namespace corvel {

using HistoryRange = std::pair<QDate, QDate>;

// A calendar in a dialog: the first tap picks the start, the second the end; Confirm closes it
// with the range, Cancel with none.
class HistoryRangePicker final : public AppDialog {
  Q_OBJECT
 public:
  HistoryRangePicker(ModalRoute* route, const QDate& first, const QDate& last, const HistoryRange& shown);
  QCalendarWidget* calendar() const { return calendar_; }
  HistoryRange range() const { return {start_, end_.value_or(start_)}; }
  // What a tap on `day` does to the range.
  void pick(const QDate& day);

 private:
  void paintRange();

  QCalendarWidget* calendar_;
  QDate start_;
  std::optional<QDate> end_;
  QList<QDate> painted_;
};

}  // namespace corvel
