/*
 * Turns a failed payment operation into the text the cashier sees. The stored exception is
 * rethrown to recover its type, then tried against the two collect codes, the attempt limit, the
 * caller's fallback and last the app's general message, in that order.
 */
#include "app/features/payments/payment_error_message.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"

namespace corvel {
namespace {

constexpr TextPair alreadyPaid{
    "Đơn này đã được thanh toán rồi — đừng thu thêm của khách. Hãy làm mới màn hình để xem trạng thái mới nhất.",
    "This order has already been paid — don't collect again. Refresh the screen to see its latest status."};
constexpr TextPair alreadyCancelled{"Đơn này đã bị huỷ nên không thu tiền được. Hãy làm mới màn hình.",
                                    "This order was cancelled, so it can't be paid. Please refresh the screen."};

}  // namespace

QString paymentErrorMessage(std::exception_ptr error, const AppLocalizations& texts,
                            const std::optional<QString>& fallback) {
  try {
    // Rethrowing a null exception_ptr is undefined behaviour, so a null error skips the matching
    // and goes on to the fallback.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    const std::optional<QString> code = errorCodeOf(failure);
    // A failure without a code leaves the optional empty, and an empty optional equals neither
    // string.
    if (code == QLatin1String("ORDER_ALREADY_PAID")) return texts.text(alreadyPaid);
    if (code == QLatin1String("ORDER_ALREADY_CANCELLED")) return texts.text(alreadyCancelled);
    if (std::optional<QString> wait = tooManyAttemptsMessage(failure, texts)) return *wait;
  } catch (...) {
  }
  if (fallback) return *fallback;
  return errorMessage(error, texts);
}

}  // namespace corvel
