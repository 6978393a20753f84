/*
 * Holds the wording as compile-time pairs, Vietnamese first and English second, which callers pass
 * to AppLocalizations::text; some are whole texts, others are fragments joined to a number or a
 * date, so the spaces at their edges matter.
 */
#pragma once
// The texts of the payslips page.

#include "app/core/l10n/app_localizations.h"

namespace corvel::payroll_texts {

inline constexpr TextPair title{"Phiếu lương", "Payslips"};
inline constexpr TextPair subtitle{"Kỳ gần nhất và các kỳ đã chốt trước đó",
                                   "Your latest period, and the ones locked before it"};
// The leading space parts it from the number put before it: 22 gives "22 days worked".
inline constexpr TextPair daysWorked{" ngày công", " days worked"};
inline constexpr TextPair hoursWorked{" giờ công", " hours worked"};
// The trailing space parts it from the date text put after it, as in "Period 05/2024".
inline constexpr TextPair period{"Kỳ ", "Period "};
inline constexpr TextPair locked{"ĐÃ CHỐT", "LOCKED"};
inline constexpr TextPair netPay{"Thực nhận", "Net pay"};
inline constexpr TextPair gross{"Tổng thu", "Gross"};
inline constexpr TextPair previousPeriods{"Kỳ trước", "Previous periods"};
inline constexpr TextPair otherPeriods{"Kỳ khác", "Other periods"};
inline constexpr TextPair viewPeriod{"Xem chi tiết kỳ này", "View this period"};
inline constexpr TextPair empty{"Chưa có phiếu lương nào. Phiếu chỉ hiện sau khi chủ quán chốt kỳ lương.",
                                "No payslips yet. They appear after the owner locks a pay period."};
inline constexpr TextPair referenceNote{"Số liệu tham khảo. Vui lòng đối chiếu với quản lý nếu có sai lệch.",
                                        "Reference figures. Please check with your manager if anything looks off."};

}  // namespace corvel::payroll_texts
