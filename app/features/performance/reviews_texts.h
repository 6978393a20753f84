/*
 * Holds the page's wording as constants, the Vietnamese text first and the English second in each
 * pair. Some are whole sentences or titles; others are fragments that are joined to a number or a
 * name, so the spaces at their ends belong to the text and must survive an edit.
 */
#pragma once
// The texts of the "My reviews" page.

#include "app/core/l10n/app_localizations.h"

namespace corvel::reviews_texts {

inline constexpr TextPair title{"Đánh giá của tôi", "My reviews"};
inline constexpr TextPair monthPrefix{"tháng ", ""};
// Starts with a space because it follows a count: 12 gives "12 reviews". The other suffixes below
// are built the same way.
inline constexpr TextPair reviewsSuffix{" đánh giá", " reviews"};
inline constexpr TextPair fromCustomers{"Khách chấm", "From customers"};
inline constexpr TextPair fromManagers{"Quản lý chấm", "From managers"};
inline constexpr TextPair noReviews{"Chưa có đánh giá nào. Đánh giá chỉ hiện sau khi quản lý công bố.",
                                    "No reviews yet. They appear after your manager publishes them."};
inline constexpr TextPair recentReviews{"Đánh giá gần đây", "Recent reviews"};
inline constexpr TextPair overview{"Tổng quan", "Overview"};
inline constexpr TextPair publishedReviews{" đánh giá đã công bố", " published reviews"};
// Ends with a space because ReviewCard appends the reviewer's name directly after it.
inline constexpr TextPair reviewer{"Người đánh giá: ", "Reviewer: "};
inline constexpr TextPair serviceTab{"Phục vụ", "Service"};
inline constexpr TextPair dishesTab{"Món tôi làm", "Dishes I made"};
// Unlike noReviews, this promises no wait for a manager to publish.
inline constexpr TextPair noCustomerRatings{
    "Chưa có khách nào chấm điểm cho bạn. Phiếu sẽ hiện ngay khi khách đánh giá một đơn bạn tham gia.",
    "No customer ratings yet. They appear as soon as a customer rates an order you worked on."};
inline constexpr TextPair noDishRatings{
    "Chưa có khách nào chấm món bạn làm. Phiếu sẽ hiện ngay khi khách chấm một món bạn đã nấu.",
    "No customer has rated a dish you made yet. Ratings appear as soon as a customer rates a dish you cooked."};
inline constexpr TextPair customerRatingsSuffix{" lượt khách chấm", " customer ratings"};
inline constexpr TextPair dishRatingsSuffix{" lượt chấm món", " dish ratings"};
inline constexpr TextPair allTime{"từ trước tới nay", "all time"};
inline constexpr TextPair wholeMeal{"Cả bữa", "Whole meal"};
inline constexpr TextPair yourRole{"Vai trò của bạn: ", "Your role: "};

}  // namespace corvel::reviews_texts
