/*
 * Chooses the sentence shown when a delivery request fails. deliveryErrorMessage rethrows the
 * stored exception to learn its type, and for an HTTP error deliveryCodeMessage maps the server's
 * code to a text. Whatever yields no text there falls through to the general errorMessage.
 */
#include "app/features/deliveries/delivery_messages.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/core/json/lenient_json_reader.h"
#include "platform/http/http_error.h"

#include <nlohmann/json.hpp>

namespace corvel {
namespace {

namespace delivery_message_texts {

// Starts with a space because the name of the other person is put directly in front of it.
constexpr TextPair claimedBy{" đã nhận giao đơn này trước bạn.", " already took this order."};
constexpr TextPair claimedBySomeone{"Đã có người khác nhận giao đơn này.", "Someone else already took this order."};
constexpr TextPair notAvailable{"Đơn này không còn nhận giao được (đã giao, đã huỷ hoặc quán chưa nhận đơn).",
                                "This order can no longer be taken (delivered, cancelled, or not yet accepted)."};
constexpr TextPair notYours{"Đơn này đang do người khác giao.", "Someone else is delivering this order."};
constexpr TextPair notReady{"Đơn chưa làm xong — chưa báo giao được.", "The order is not ready yet."};
constexpr TextPair paymentRequired{"Đơn chưa trả — chọn cách khách trả tiền.",
                                   "The order is unpaid — choose how the customer paid."};
constexpr TextPair reasonRequired{"Cần ghi lý do trả đơn.", "A reason is required."};

}  // namespace delivery_message_texts

// None means that the code is absent or not a delivery code, and leaves the wording to the caller.
std::optional<QString> deliveryCodeMessage(const platform::http::HttpError& error, const AppLocalizations& texts) {
  // An HTTP error without a response gets a null JSON body, so the code lookup below still has a
  // value to read.
  const nlohmann::json body = error.response() ? error.response()->body : nlohmann::json();
  const std::optional<QString> code = serverErrorCode(body);
  if (!code) return std::nullopt;
  if (*code == QLatin1String("DELIVERY_ALREADY_CLAIMED")) {
    // The name is optional in the reply: with "Lan" the English text is "Lan already took this
    // order.", without a name the sentence speaks of someone else.
    if (const std::optional<QString> name = claimedByNameFromError(body))
      return *name + texts.text(delivery_message_texts::claimedBy);
    return texts.text(delivery_message_texts::claimedBySomeone);
  }
  if (*code == QLatin1String("DELIVERY_NOT_AVAILABLE")) return texts.text(delivery_message_texts::notAvailable);
  if (*code == QLatin1String("DELIVERY_NOT_YOURS")) return texts.text(delivery_message_texts::notYours);
  if (*code == QLatin1String("DELIVERY_NOT_READY")) return texts.text(delivery_message_texts::notReady);
  if (*code == QLatin1String("DELIVERY_PAYMENT_REQUIRED")) return texts.text(delivery_message_texts::paymentRequired);
  if (*code == QLatin1String("DELIVERY_RETURN_REASON_REQUIRED"))
    return texts.text(delivery_message_texts::reasonRequired);
  return std::nullopt;
}

}  // namespace

std::optional<QString> claimedByNameFromError(const nlohmann::json& body) {
  return LenientJsonReader(body).at("error").nonEmptyText("claimed_by_name");
}

QString deliveryErrorMessage(std::exception_ptr error, const AppLocalizations& texts) {
  // The exception is rethrown only to find out its type, and nothing leaves this function from the
  // rethrow: other types end in the empty handler. A null pointer skips the rethrow, which would
  // otherwise be undefined behavior.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const platform::http::HttpError& failure) {
    if (std::optional<QString> message = deliveryCodeMessage(failure, texts)) return *message;
  } catch (...) {
  }
  // Reached by a null error, by other exception types and by HTTP errors whose code has no text
  // above.
  return errorMessage(error, texts);
}

}  // namespace corvel
