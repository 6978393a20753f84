#pragma once
// Today's date under the dashboard's greeting, with the state of today's shift when one is known:
// "Thứ Hai, 16/12/2026 · Ca sáng đang chạy". The date and the shift's phase are read when the line
// updates (a change of today's shift or of the upcoming assignments, a change of language); they do
// not tick with the clock.

#include "app/core/l10n/app_localizations.h"
#include "app/features/shifts/today_shift_slot.h"
#include "app/ui/elided_label.h"
#include "platform/reactive/consumer.h"

#include <QDateTime>
#include <optional>

namespace corvel {

// The line's text: the weekday, ", ", the date as "dd/MM/yyyy" and, with a slot, " · " and its
// phase: the shift's name + " in progress", + " at " + its start "HH:mm", or + " has ended".
QString homeDateLineText(const AppLocalizations& l10n, const QDateTime& now, const std::optional<TodayShiftSlot>& slot);

class HomeDateLine final : public ElidedLabel {
  Q_OBJECT
 public:
  static constexpr int maxLineCount = 2;

  // Build it with a parent inside the app's provider and localization scopes.
  explicit HomeDateLine(QWidget* parent);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateView();
  std::optional<TodayShiftSlot> todaySlot(const QDateTime& now);

  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
