/*
 * Turns the cart into one order, waits for the reply and then leaves the screen with a toast for a
 * new, a replayed or a cancelled order. The keeper supplies the order's id, which is dropped after
 * a reply or a key conflict and otherwise stays for the next try. The sending flag goes up before
 * the wait to block a second send, and comes down only when the send fails.
 */
#include "app/features/tables/send_cart.h"

#include "app/core/errors/error_message.h"
#include "app/core/errors/server_error.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/cart_model.h"
#include "app/features/tables/tables_status_provider.h"
#include "app/ui/back_header.h"
#include "app/ui/overlay/toast.h"
#include "platform/async/guard.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QWidget>
#include <exception>
#include <optional>
#include <stdexcept>

namespace corvel {
namespace {

constexpr TextPair sendCancelledReplay{
    "Đơn ở lần gửi trước đã bị huỷ — bếp không nhận thêm món nào. Muốn gọi lại thì chọn món lại.",
    "The order from the previous attempt was cancelled — nothing new went to the kitchen. To order again, pick the "
    "items again."};
constexpr TextPair sendReplayed{
    "Món đã được gửi bếp ở lần trước (mạng chập chờn) — không gửi thêm lần nữa.",
    "These items were already sent to the kitchen on the previous attempt (unstable network) — not sent again."};
constexpr TextPair sendSentStart{"Đã gửi bếp ", "Sent "};
constexpr TextPair sendSentEnd{" món", " items to the kitchen"};

// The service refused the id because it had taken it for other items.
bool isOrderKeyConflict(const std::exception_ptr& failure) {
  // An exception_ptr can only be inspected by rethrowing it, and it must not be null. The caller
  // gets here only without a result, which means its catch block has stored one.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return errorCodeOf(error) == QStringLiteral("ORDER_KEY_CONFLICT");
  } catch (...) {
    return false;
  }
}

}  // namespace

void popOrGoToTables(QWidget* page) { leaveScreen(page, QStringLiteral("/tables")); }

CartSender::CartSender(QString sessionId, const CartModel* cart, const platform::Clock& clock, QWidget* screen,
                       ClientOrderIdKeeper::IdSource idSource)
    : QObject(screen),
      sessionId_(std::move(sessionId)),
      cart_(cart),
      screen_(screen),
      keeper_(clock, std::move(idSource)) {}

void CartSender::setSending(bool sending) {
  if (sending_ == sending) return;
  sending_ = sending;
  Q_EMIT sendingChanged(sending);
}

QCoro::Task<> CartSender::sendCartToKitchen() {
  if (sending_) co_return;
  // The message counts pieces, not lines: quantities 2, 0 and 3 give two entries in the array and
  // an itemCount of 5.
  nlohmann::json items = nlohmann::json::array();
  int itemCount = 0;
  for (const CartLine& line : cart_->lines()) {
    if (line.quantity < 1) continue;
    items.push_back(line.toJson());
    itemCount += line.quantity;
  }
  if (items.empty()) co_return;
  platform::ProviderContainer* container = platform::providerContainerOf(screen_);
  if (!container) co_return;
  // The id is requested while items is still whole; the call below moves the array away.
  const QString clientOrderId = keeper_.idFor(items);
  const auto self = platform::guardOf(this);
  setSending(true);

  std::optional<TableOrderResult> result;
  // A catch block cannot contain co_await, so the failure is stored there and handled after it.
  std::exception_ptr failure;
  try {
    QCoro::Task<TableOrderResult> sent =
        container->notifier(tablesStatusProvider).sendTableOrder(sessionId_, clientOrderId, std::move(items));
    result = co_await std::move(sent);
  } catch (...) {
    failure = std::current_exception();
  }
  // The sender is a child of the screen and may be destroyed during the wait, so no member may be
  // touched before this test.
  if (!self) co_return;

  const AppLocalizations& texts = l10nOf(screen_);
  if (result) {
    keeper_.forget(clientOrderId);
    // The toast goes on the window, which stays when the screen leaves.
    QWidget* window = screen_->window();
    QString message;
    // Tested before the replayed flag, so that a cancelled order which also carries that flag is
    // not announced as already with the kitchen.
    if (result->isCancelledReplay()) {
      message = texts.text(sendCancelledReplay);
    } else if (result->replayed) {
      message = texts.text(sendReplayed);
    } else {
      message = texts.text(sendSentStart) + QString::number(itemCount) + texts.text(sendSentEnd);
    }
    // sending_ is still true here, so another press while the screen is leaving sends nothing.
    popOrGoToTables(screen_);
    showToast(window, message, !result->isCancelledReplay());
    co_return;
  }
  if (isOrderKeyConflict(failure)) keeper_.forget(clientOrderId);
  setSending(false);
  showToast(screen_, errorMessage(failure, texts), false);
}

}  // namespace corvel
