// bench_reading --n N
// Reads a reply of N active orders (lines with options and notes, payments, Vietnamese names) as
// the client does, then groups them for the order queue and for the kitchen board: the time per
// order of each step, the best of a few rounds; and reads the same reply again beside the list it
// gave, as a reload that brings nothing new does; and, beside them, the full reading through one
// document of the whole reply; and the heap that the orders read take while they are held. Fails
// when the reply does not read back as N orders, or when the reading again reads an order anew.

#include "app/core/json/json_list_items.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/orders/order_queue_groups.h"
#include "app/features/orders/orders_repository.h"
#include "platform/http/http_response.h"
#include "bench/bench_support.h"
#include "devservice/bench_seed.h"

#include <QCoreApplication>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>
#include <optional>
#include <string>

using namespace corvel;
using namespace corvel::bench;

namespace {

constexpr int rounds = 5;

// The readings apart, each a function of its own, so that a profiler can count each alone: the
// first reading, the reading again beside the list it gave, and the full reading through one
// document of the whole reply (as unusual replies are read).
[[gnu::noinline]] OrderList readFirst(const QByteArray& body) { return readActiveOrdersReply(body); }
[[gnu::noinline]] OrderList readAgain(const QByteArray& body, const OrderList& held) {
  return readActiveOrdersReply(body, held);
}
[[gnu::noinline]] QList<Order> readWhole(const QByteArray& body) {
  return parseActiveOrdersReply(platform::http::decodeBody(body));
}

// The bytes the heap holds in use; none where the C library does not tell.
std::optional<double> heapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
#else
  return std::nullopt;
#endif
}

int runReading(const BenchArgs& args) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  nlohmann::json reply = nlohmann::json::array();
  static constexpr std::array<const char*, 3> statuses{"PENDING", "PREPARING", "READY"};
  for (int i = 0; i < args.n; ++i) reply.push_back(devservice::benchOrder(i, statuses[i % statuses.size()], now));
  const QByteArray body = QByteArray::fromStdString(reply.dump());
  const AppLocalizations& texts = lookupAppLocalizations(QLocale(QLocale::Vietnamese));

  double parse = 1e300, document = 1e300, queue = 1e300, kitchen = 1e300, again = 1e300, whole = 1e300;
  qsizetype groups = 0, lines = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::int64_t start = nowNs();
    const qsizetype items = jsonListItems(body).value_or(QList<QByteArrayView>{}).size();
    const std::int64_t read = nowNs();
    const OrderList orders = readFirst(body);
    const std::int64_t parsed = nowNs();
    groups = groupOrdersForQueue(orders, texts).size();
    const std::int64_t grouped = nowNs();
    lines = groupKitchenLines(orders).lines.size();
    const std::int64_t boarded = nowNs();
    const OrderList reread = readAgain(body, orders);
    const std::int64_t rereadAt = nowNs();
    const qsizetype wholeSize = readWhole(body).size();
    whole = std::min(whole, static_cast<double>(nowNs() - rereadAt));
    if (orders.size() != args.n || items != args.n || wholeSize != args.n) {
      return fail(QStringLiteral("%1 orders read, %2 sent").arg(orders.size()).arg(args.n));
    }
    for (qsizetype i = 0; i < reread.size(); ++i) {
      if (!reread.sharesOrder(i, orders, i)) return fail(QStringLiteral("the reading again read an order anew"));
    }
    again = std::min(again, static_cast<double>(rereadAt - boarded));
    parse = std::min(parse, static_cast<double>(parsed - read));
    document = std::min(document, static_cast<double>(read - start));
    queue = std::min(queue, static_cast<double>(grouped - parsed));
    kitchen = std::min(kitchen, static_cast<double>(boarded - grouped));
  }
  if (args.n > 0 && (groups == 0 || lines == 0)) return fail(QStringLiteral("nothing grouped"));
  // The heap that the orders of one reading hold (their list, lines, options and texts).
  std::optional<double> heldBytes;
  if (const std::optional<double> before = heapInUse()) {
    const OrderList held = readFirst(body);
    if (const std::optional<double> after = heapInUse()) heldBytes = *after - *before;
  }
  const double perOrder = args.n > 0 ? 1e3 * args.n : 1;  // ns → µs per order
  printResult(QStringLiteral("reply_kib"), static_cast<double>(body.size()) / 1024.0, QStringLiteral("KiB"));
  printResult(QStringLiteral("parse_us_per_order"), parse / perOrder, QStringLiteral("us"));
  // Finding the orders' texts in the reply alone (the parse does it too, then reads each order).
  printResult(QStringLiteral("json_document_us_per_order"), document / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("reread_us_per_order"), again / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("whole_document_parse_us_per_order"), whole / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("queue_group_us_per_order"), queue / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("kitchen_group_us_per_order"), kitchen / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("reading_us_per_order"), (parse + queue + kitchen) / perOrder, QStringLiteral("us"));
  if (heldBytes && args.n > 0) {
    printResult(QStringLiteral("held_heap_bytes_per_order"), *heldBytes / args.n, QStringLiteral("B"));
  }
  printResult(QStringLiteral("order_sizeof"), sizeof(Order), QStringLiteral("B"));
  printResult(QStringLiteral("line_sizeof"), sizeof(OrderItem), QStringLiteral("B"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    return runReading(BenchArgs::parse(QCoreApplication::arguments()));
  } catch (const std::exception& error) {
    return fail(QString::fromUtf8(error.what()));
  }
}
