#pragma once
// A busy floor for the benchmarks: many active orders of one store (lines with options and notes,
// payments, Vietnamese names), and a scripted stream of the store events that a busy evening
// brings (status, line status, payment, new order, cancel), each applied to the seed first so
// that what the client fetches afterwards agrees with what it heard.

#include "devservice/dev_service.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <vector>

namespace corvel::devservice {

inline constexpr char benchStoreId[] = "store-demo";

// The index-th order of the bench floor: its id is "bench-<index>", its lines "bench-<index>-<n>".
// About one in eight is remote; the others sit at one of forty tables. `status` is its status,
// its lines follow it (PENDING or PREPARING).
nlohmann::json benchOrder(int index, const std::string& status, const QDateTime& now);

// Replaces the store's orders with `count` active ones, a mix of PENDING, PREPARING and READY.
void seedBenchOrders(ServiceState& state, int count);
// Replaces the store's orders with accepted ones (PREPARING) whose lines to cook number `openItems`
// in all, and a few PENDING ones besides.
void seedBenchKitchen(ServiceState& state, int openItems);

// The active orders of the store in the seed.
int activeBenchOrderCount(const ServiceState& state);
// The lines on the kitchen board: lines still to cook (PENDING or PREPARING) of accepted orders.
int openKitchenItemCount(const ServiceState& state);

// One event of the script, as sent.
struct BenchEvent {
  enum class Kind { status, itemStatus, payment, newOrder, cancel };
  Kind kind = Kind::status;
  QString orderId;
  QString itemId;  // itemStatus only
  QString value;   // the new status or payment status; empty for newOrder and cancel
};
QString kindName(BenchEvent::Kind kind);

// The scripted stream: each call of next() applies the following event to the seed and sends it to
// the store's open sockets. The kinds take turns; the orders they touch are spread over the list.
class BenchEventScript {
 public:
  explicit BenchEventScript(DevService& service) : service_(service) {}
  BenchEvent next();
  int played() const { return played_; }

 private:
  // The places in the seed's orders of the store's active ones, in seed order.
  std::vector<std::size_t>& activeOrders();

  DevService& service_;
  int played_ = 0;
  int nextOrderIndex_ = 1'000'000;
  std::vector<std::size_t> active_;
  std::size_t seenOrders_ = 0;
};

// Plays `count` events of the script at `perSecond`, from the first store socket that opens on.
class BenchEventPlayer final : public QObject {
  Q_OBJECT
 public:
  BenchEventPlayer(DevService& service, int count, double perSecond, QObject* parent = nullptr);

 private:
  void play();

  BenchEventScript script_;
  int count_;
  QTimer timer_;
};

}  // namespace corvel::devservice
