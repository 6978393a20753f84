/*
 * Keeps the wording of the scorecard page in one place, as pairs with Vietnamese first and English
 * second; code passes a pair to AppLocalizations::text to get a single string. Several entries are
 * fragments to be joined with a number or a date, so the spaces at their ends are part of the text
 * and must survive an edit. As inline constexpr objects they can be included from many source
 * files without duplicate definitions.
 */
#pragma once
// The texts of the scorecard page.

#include "app/core/l10n/app_localizations.h"

namespace corvel::performance_texts {

inline constexpr TextPair title{"Hiệu suất", "Performance"};
inline constexpr TextPair subtitle{"Điểm tổng • tiêu chí • kỳ trước", "Overall score • criteria • past periods"};
inline constexpr TextPair chipMonth{"Tháng ", "Month "};
inline constexpr TextPair monthPrefix{"Tháng ", ""};
inline constexpr TextPair overallFor{"Điểm tổng tháng ", "Overall score for "};
inline constexpr TextPair overall{"Điểm tổng", "Overall score"};
// This and the next two form one sentence around two numbers: with 3 and 12 it reads "Ranked 3 of
// 12 with a published score this period".
inline constexpr TextPair rankedPrefix{"Hạng ", "Ranked "};
inline constexpr TextPair rankedOf{" trên ", " of "};
inline constexpr TextPair rankedSuffix{" người có điểm đã công bố kỳ này", " with a published score this period"};
inline constexpr TextPair scoreFinal{"Điểm đã chốt, không đổi", "This score is final"};
inline constexpr TextPair autoPublished{"Tự công bố ", "Auto-published "};
// Brings its own separator, so it can follow directly after a date.
inline constexpr TextPair publishedFinal{" · điểm đã chốt không đổi", " · this score is final"};
inline constexpr TextPair notEnoughData{"Chưa đủ dữ liệu", "Not enough data"};
// The screen shows this under the criteria as soon as one metric of the scorecard is not
// available.
inline constexpr TextPair missingDataNote{
    "Tiêu chí chưa đủ dữ liệu KHÔNG bị tính là điểm thấp — nó được bỏ ra ngoài phép tính.",
    "Criteria without enough data are NOT counted as a low score — they are left out of the calculation."};
// The heading over the other months: this one while choice.latest is set, otherMonths otherwise.
inline constexpr TextPair pastMonths{"Tháng trước", "Past months"};
inline constexpr TextPair otherMonths{"Tháng khác", "Other months"};
inline constexpr TextPair empty{
    "Chưa có bảng điểm nào được công bố. Bảng điểm được chấm tự động và công bố khi kỳ kết thúc và đã đủ dữ liệu.",
    "No scorecard has been published yet. Scores are graded automatically and published once the period ends and "
    "there is enough data."};
inline constexpr TextPair prepTime{"Thời gian ra món", "Prep time"};
inline constexpr TextPair accuracy{"Tỉ lệ đơn chính xác", "Order accuracy"};
inline constexpr TextPair throughput{"Số đơn mỗi giờ", "Orders per hour"};
inline constexpr TextPair revenue{"Doanh số mỗi giờ", "Revenue per hour"};
inline constexpr TextPair customer{"Khách hàng chấm", "Customer rating"};
inline constexpr TextPair punctual{"Đúng giờ", "Punctuality"};
inline constexpr TextPair attendance{"Chuyên cần", "Attendance"};
inline constexpr TextPair otherCriterion{"Tiêu chí khác", "Other criterion"};

}  // namespace corvel::performance_texts
