/*
 * Lets the user choose a range of days in a calendar and hands it to the modal route. Each click
 * goes through pick(), which updates start_ and end_, and paintRange() then redraws the marks from
 * those two. An unset end_ means that the second tap is still awaited.
 */
#include "app/features/orders/history_range_picker.h"

#include "app/features/orders/order_history_texts.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

namespace corvel {
namespace {

constexpr TextPair historyCancelText{"Huỷ", "Cancel"};
constexpr TextPair historyConfirmText{"Xác nhận", "Confirm"};

}  // namespace

HistoryRangePicker::HistoryRangePicker(ModalRoute* route, const QDate& first, const QDate& last,
                                       const HistoryRange& shown)
    : start_(shown.first), end_(shown.second) {
  setObjectName(QStringLiteral("history-range-picker"));
  setParent(route);
  setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  const AppLocalizations& l = l10nOf(route);
  setTitle(l.text(order_history_texts::pickDate));
  calendar_ = new QCalendarWidget;
  calendar_->setObjectName(QStringLiteral("history-range-calendar"));
  calendar_->setDateRange(first, last);
  calendar_->setSelectedDate(last);
  // Must follow setSelectedDate(), which turns the calendar to the page of the selected day.
  calendar_->setCurrentPage(shown.second.year(), shown.second.month());
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setLocale(l.isVietnamese() ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English));
  connect(calendar_, &QCalendarWidget::clicked, this, &HistoryRangePicker::pick);
  setContent(calendar_);
  auto* cancel = new SecondaryButton(l.text(historyCancelText));
  cancel->setObjectName(QStringLiteral("history-range-cancel"));
  auto* confirm = new PrimaryButton(l.text(historyConfirmText));
  confirm->setObjectName(QStringLiteral("history-range-confirm"));
  // Becomes null when the route is destroyed, so a late press does nothing.
  QPointer<ModalRoute> guard(route);
  cancel->setOnPressed([guard] {
    if (guard) guard->dismiss();
  });
  confirm->setOnPressed([this, guard] {
    // With only a start chosen, range() gives that one day as both ends.
    if (guard) guard->pop(range());
  });
  setActions({cancel, confirm});
  paintRange();
}

void HistoryRangePicker::pick(const QDate& day) {
  // A complete range starts over: with 3 to 9 held, a tap on 5 leaves start 5 and no end. Then a
  // tap on 8 gives 5 to 8, on 2 gives 2 to 5, and on 5 again the single day 5.
  if (end_ || !start_.isValid()) {
    start_ = day;
    end_.reset();
  } else if (day < start_) {
    end_ = start_;
    start_ = day;
  } else {
    end_ = day;
  }
  paintRange();
}

void HistoryRangePicker::paintRange() {
  // The calendar keeps each day's format until it is replaced, so the days marked last time are
  // reset before the list is cleared.
  for (const QDate& day : painted_) calendar_->setDateTextFormat(day, QTextCharFormat());
  painted_.clear();
  QTextCharFormat inRange;
  inRange.setBackground(QColor::fromRgb(palette::accentTint));
  QTextCharFormat edge;
  edge.setBackground(QColor::fromRgb(palette::accent));
  edge.setForeground(QColor::fromRgb(palette::onAccent));
  // Without an end the loop runs once and marks the start as an edge; an invalid start marks
  // nothing.
  const QDate last = end_.value_or(start_);
  for (QDate day = start_; day.isValid() && day <= last; day = day.addDays(1)) {
    calendar_->setDateTextFormat(day, day == start_ || day == last ? edge : inRange);
    painted_.push_back(day);
  }
}

}  // namespace corvel
