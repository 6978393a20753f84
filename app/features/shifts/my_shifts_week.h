#pragma once
// The week of the my-shifts screen worked out from its assignments: the Monday of a day, the day
// shown, the assignments by day, the state of a card and whether its shift may be declined, the
// day's label and the number of card columns.

#include "app/core/l10n/app_localizations.h"
#include "app/features/shifts/shift_assignment.h"
#include "app/features/shifts/shift_card_state.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace corvel {

// The Monday of the day's week (Monday counts as day 1, Sunday as 7).
QDate mondayOf(const QDate& day);

// The day the list starts at: the selected day while it lies in the week, else today on this
// week and the week's Monday on any other.
QDate shownDayOf(const std::optional<QDate>& selectedDay, const QDate& weekStart, int weekOffset, const QDate& today);

// The assignments by their work date, cancelled ones and those without a date left out; each day
// ordered by start time as plain text.
QMap<QString, QList<ShiftAssignment>> groupAssignmentsByDay(const QList<ShiftAssignment>& assignments);

// The assignment's times placed on the card's day (the end a day later when it sorts before the
// start): working between them, scheduled before, past after. Times that do not parse give past
// for a day before today, else scheduled.
ShiftCardState shiftCardStateOf(const ShiftAssignment& assignment, const QDate& day, const QDateTime& now);

// Not declined, not cancelled and still scheduled.
bool canDeclineAssignment(const ShiftAssignment& assignment, const QDate& day, const QDateTime& now);

// "Today · Monday 03/06", "Tomorrow · …", or the weekday and dd/MM alone.
QString weekDayLabel(const QDate& day, const QDate& today, const AppLocalizations& l10n);

// 3 columns from 1400 px, 2 from 560, else 1.
int weekAssignmentColumns(int width);

}  // namespace corvel
