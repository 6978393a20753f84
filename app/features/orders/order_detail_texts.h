/*
 * Holds the wording of the order detail as compile-time pairs, Vietnamese first and English
 * second. The sections hand a pair to AppLocalizations::text and show the string it returns. Some
 * entries are whole phrases and others are pieces that the caller joins to a value, which makes
 * their outer spaces and signs part of the text.
 */
#pragma once
// The texts of the order detail and its sections.

#include "app/core/l10n/app_localizations.h"

namespace corvel::order_detail_texts {

inline constexpr TextPair detailTitle{"Chi tiết đơn", "Order Detail"};
inline constexpr TextPair back{"Quay lại", "Back"};
inline constexpr TextPair itemStatusMenu{"Đổi trạng thái món", "Change the dish's status"};
// Ends in the hash sign so that a number can follow it directly; the table prefix below ends in a
// space for the same reason.
inline constexpr TextPair orderPrefix{"Đơn #", "Order #"};
inline constexpr TextPair tablePrefix{"Bàn ", "Table "};
inline constexpr TextPair remoteCustomer{"Khách từ xa", "Remote customer"};
inline constexpr TextPair viewOnMap{"Xem vị trí trên bản đồ", "View location on map"};
inline constexpr TextPair sendToCourier{"Gửi shipper", "Send to courier"};
inline constexpr TextPair sentToCourier{"Đã chép thông tin đơn để gửi shipper", "Order details copied for the courier"};
// Starts with a space because it follows a duration: "5 min" and this give "5 min ago".
inline constexpr TextPair agoSuffix{" trước", " ago"};
inline constexpr TextPair zaloVerified{"Khách Zalo (đã xác minh)", "Zalo customer (verified)"};
inline constexpr TextPair zaloIdPrefix{"Mã Zalo: ", "Zalo ID: "};
inline constexpr TextPair zaloCopy{"Chép mã Zalo", "Copy Zalo ID"};
inline constexpr TextPair zaloCopied{"Đã chép mã Zalo", "Zalo ID copied"};
inline constexpr TextPair zaloUnverified{"Khách Zalo: chưa xác minh", "Zalo customer: not verified"};
inline constexpr TextPair timeLabel{"Thời gian", "Time"};
inline constexpr TextPair channelLabel{"Bàn · Kênh", "Table · Channel"};
inline constexpr TextPair handledBy{"Người xử lý", "Handled by"};
inline constexpr TextPair paymentLabel{"Thanh toán", "Payment"};
inline constexpr TextPair deliveryChannel{"Giao hàng", "Delivery"};
inline constexpr TextPair counterChannel{"Tại quầy", "At the counter"};
inline constexpr TextPair cashMethod{"Tiền mặt", "Cash"};
inline constexpr TextPair transferMethod{"Chuyển khoản", "Bank transfer"};
inline constexpr TextPair cancellationReason{"Lý do huỷ", "Cancellation reason"};
inline constexpr TextPair noReason{"Không ghi lý do", "No reason recorded"};
inline constexpr TextPair customerNote{"Ghi chú của khách", "Customer note"};
inline constexpr TextPair startPreparing{"Bắt đầu chuẩn bị", "Start Preparing"};
inline constexpr TextPair markReady{"Đánh dấu sẵn sàng", "Mark Ready"};
inline constexpr TextPair complete{"Hoàn thành", "Complete"};
inline constexpr TextPair collectCash{"Thu tiền mặt", "Collect Cash"};
inline constexpr TextPair cancelOrder{"Huỷ đơn", "Cancel Order"};
// The cancel sheet's title is this, the order number and a question mark, so number 57 gives
// "Cancel order #57?" in English.
inline constexpr TextPair cancelTitlePrefix{"Huỷ đơn #", "Cancel order #"};
inline constexpr TextPair paymentReceived{"Đã nhận thanh toán", "Payment received"};
inline constexpr TextPair noActions{"Không có thao tác", "No actions available"};
// This and the two below are bare words without colon or space, so code that joins a value to them
// has to bring the separator.
inline constexpr TextPair customerLine{"Khách", "Customer"};
inline constexpr TextPair phoneLine{"SĐT", "Phone"};
inline constexpr TextPair locationLine{"Vị trí", "Location"};

}  // namespace corvel::order_detail_texts
