/*
 * Counts the workload of a shift, builds the notification's texts and tracks the content last
 * given. An order list becomes a ShiftStat, then a short text, which shiftElapsedText joins to the
 * running time. The controller holds its content in memory and calls the service only to stop it,
 * while refreshShiftNotification works from the service's saved values alone.
 */
#include "app/features/shifts/shift_notification.h"
#include "app/core/math/saturating.h"

#include "app/core/format/date_format.h"
#include "app/features/shifts/current_shift.h"
#include "app/services/local_notification_service.h"
#include "platform/async/clock.h"

namespace corvel {
namespace {

// The leading space belongs to each word, because the number is put directly in front of it.
constexpr TextPair pendingWord{" đơn chờ", " pending"};
constexpr TextPair overdueWord{" trễ", " overdue"};
constexpr TextPair itemsToMake{" món cần làm", " items to make"};
constexpr TextPair toCollect{" chưa thu tiền", " to collect"};

std::shared_ptr<ShiftForegroundService> buildShiftForegroundService(platform::Ref) {
  return std::make_shared<ShiftForegroundService>();
}

// The value of the first read is dropped; its effect is that the local notification service is
// built before the controller.
std::shared_ptr<ShiftNotificationController> buildShiftNotificationController(platform::Ref ref) {
  (void)ref.read(localNotificationServiceProvider);
  return std::make_shared<ShiftNotificationController>(ref.read(shiftForegroundServiceProvider));
}

}  // namespace

ShiftStat shiftWorkloadStat(const OrderList& orders, const PermissionSet& permissions, const QDateTime& now) {
  // A permission held settles the kind even when its count is zero: someone with "kitchen" and
  // "orders" and nothing to make gets an empty kitchen line, not the pending orders.
  if (permissions.contains(QStringLiteral("kitchen"))) {
    qint64 count = 0;
    for (const Order& order : orders) {
      // Order and item status are separate checks: a PENDING item counts only inside an order that
      // is not PENDING itself.
      if (order.status == QLatin1String("COMPLETED") || order.status == QLatin1String("CANCELLED") ||
          order.status == QLatin1String("PENDING")) {
        continue;
      }
      for (const OrderItem& item : order.items) {
        const QString status = item.status.toUpper();
        // Quantities are summed, not item lines: two items of 2 and 3 give 5. The sum is kept in
        // qint64 and narrowed to the stat's int by clampedCount on return.
        if (status == QLatin1String("PENDING") || status == QLatin1String("PREPARING")) count = saturatingAdd(count, item.quantity);
      }
    }
    return {ShiftStatKind::kitchen, clampedCount(count), 0};
  }
  if (permissions.contains(QStringLiteral("orders"))) {
    int count = 0;
    int overdue = 0;
    const qint64 overdueMs = std::chrono::milliseconds(overdueOrderAge).count();
    for (const Order& order : orders) {
      if (order.status != QLatin1String("PENDING")) continue;
      ++count;
      // The limit of 10 minutes is 600000 ms, and an order of exactly that age is overdue. One
      // without a valid creation time still counts as pending but never as overdue.
      if (order.createdAt.isValid() && order.createdAt.msecsTo(now) >= overdueMs) ++overdue;
    }
    return {ShiftStatKind::orders, count, overdue};
  }
  if (permissions.contains(QStringLiteral("payments"))) {
    int count = 0;
    for (const Order& order : orders) {
      // The order's progress does not matter here: a COMPLETED order that is not PAID is still to
      // be collected.
      if (order.status != QLatin1String("CANCELLED") && order.paymentStatus != QLatin1String("PAID")) ++count;
    }
    return {ShiftStatKind::payments, count, 0};
  }
  return {};
}

QString shiftWorkloadText(const AppLocalizations& l10n, const ShiftStat& stat) {
  if (stat.kind == ShiftStatKind::none || stat.count == 0) return {};
  const QString count = QString::number(stat.count);
  switch (stat.kind) {
    case ShiftStatKind::orders:
      if (stat.overdue < 1) return count + l10n.text(pendingWord);
      return count + l10n.text(pendingWord) + QStringLiteral(" · ") + QString::number(stat.overdue) +
             l10n.text(overdueWord);
    case ShiftStatKind::kitchen: return count + l10n.text(itemsToMake);
    case ShiftStatKind::payments: return count + l10n.text(toCollect);
    case ShiftStatKind::none: break;
  }
  return {};
}

std::optional<QDateTime> currentShiftEnd(const QList<ShiftAssignment>& assignments, const QDateTime& now) {
  const std::optional<CurrentShiftWindow> window = pickCurrentShift(assignments, now);
  if (!window) return std::nullopt;
  return window->end;
}

QString shiftDurationText(std::chrono::milliseconds duration) {
  // The cast drops started minutes, so 59 min 59 s gives "59m", and 61 minutes split into 1 hour
  // and 1 minute.
  const qint64 totalMinutes = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::minutes>(duration).count());
  const qint64 hours = totalMinutes / 60;
  const qint64 minutes = totalMinutes - 60 * hours;
  if (hours < 1) return QString::number(minutes) + QLatin1Char('m');
  return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + QLatin1Char('m');
}

QString shiftElapsedText(const QDateTime& now, const QDateTime& since, const QString& endLabel,
                         const QString& statText) {
  QStringList parts{shiftDurationText(std::chrono::milliseconds(since.msecsTo(now)))};
  if (!endLabel.isEmpty()) parts << endLabel;
  if (!statText.isEmpty()) parts << statText;
  return parts.join(QStringLiteral(" · "));
}

// A content with a shift changes only last_; the service is not called for it.
QCoro::Task<> ShiftNotificationController::update(ShiftNotificationContent content) {
  if (content.hasShift()) {
    started_ = true;
    if (last_ != content) last_ = std::move(content);
    co_return;
  }
  // Stops when a content was held, or on the first update since construction or stop(). Both
  // members are set before the co_await, so another empty update arriving while the stop is
  // pending does not stop the service a second time.
  if (last_ || !started_) {
    started_ = true;
    last_.reset();
    co_await service_->stop();
  }
}

// Unlike an empty update, this calls the service every time. Clearing started_ also lets the next
// empty update stop it again.
QCoro::Task<> ShiftNotificationController::stop() {
  last_.reset();
  started_ = false;
  co_await service_->stop();
}

QCoro::Task<> refreshShiftNotification(std::shared_ptr<ShiftForegroundService> service, const platform::Clock& clock) {
  const QVariant since = service->savedData(QString::fromLatin1(shiftSinceKey));
  if (!since.isValid()) co_return;
  const QString title = service->savedData(QString::fromLatin1(shiftTitleKey)).toString();
  const QString endLabel = service->savedData(QString::fromLatin1(shiftEndLabelKey)).toString();
  const QString stat = service->savedData(QString::fromLatin1(shiftStatKey)).toString();
  // The saved start is in milliseconds since the epoch, so it does not depend on the time zone in
  // force when it was saved.
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(since.toLongLong()).toLocalTime();
  const QString text = shiftElapsedText(clock.now().toLocalTime(), start, endLabel, stat);
  co_await service->updateNotification(title.isEmpty() ? QStringLiteral("On shift") : title, text);
}

// The task gets a service object of its own, not the provider's. The handler keeps the clock as a
// reference, so the clock has to outlive it.
std::unique_ptr<ShiftTaskHandler> startShiftForegroundCallback() {
  return std::make_unique<ShiftTaskHandler>(std::make_shared<ShiftForegroundService>(), platform::systemClock());
}

const platform::Provider<std::shared_ptr<ShiftForegroundService>> shiftForegroundServiceProvider{
    buildShiftForegroundService, {.name = QStringLiteral("shiftForegroundServiceProvider")}};

const platform::Provider<std::shared_ptr<ShiftNotificationController>> shiftNotificationProvider{
    buildShiftNotificationController, {.name = QStringLiteral("shiftNotificationProvider")}};

}  // namespace corvel
