// bench_reading --n N
// Reads a reply of N active orders (lines with options and notes, payments, Vietnamese names) as
// the client does, then groups them for the order queue and for the kitchen board: the time per
// order of each step, the best of a few rounds. Fails when the reply does not read back as N orders.

#include "app/core/l10n/app_localizations.h"
#include "app/features/kitchen/kitchen_grouping.h"
#include "app/features/orders/order_queue_groups.h"
#include "app/features/orders/orders_repository.h"
#include "bench/bench_support.h"
#include "devservice/bench_seed.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <string>

using namespace corvel;
using namespace corvel::bench;

namespace {

constexpr int rounds = 5;

int runReading(const BenchArgs& args) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  nlohmann::json reply = nlohmann::json::array();
  static constexpr std::array<const char*, 3> statuses{"PENDING", "PREPARING", "READY"};
  for (int i = 0; i < args.n; ++i) reply.push_back(devservice::benchOrder(i, statuses[i % statuses.size()], now));
  const std::string body = reply.dump();
  const AppLocalizations& texts = lookupAppLocalizations(QLocale(QLocale::Vietnamese));

  double parse = 1e300, document = 1e300, queue = 1e300, kitchen = 1e300;
  qsizetype groups = 0, lines = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::int64_t start = nowNs();
    const nlohmann::json json = nlohmann::json::parse(body);
    const std::int64_t read = nowNs();
    const QList<Order> orders = parseActiveOrdersReply(json);
    const std::int64_t parsed = nowNs();
    groups = groupOrdersForQueue(orders, texts).size();
    const std::int64_t grouped = nowNs();
    lines = groupKitchenLines(orders).lines.size();
    const std::int64_t boarded = nowNs();
    if (orders.size() != args.n) {
      return fail(QStringLiteral("%1 orders read, %2 sent").arg(orders.size()).arg(args.n));
    }
    parse = std::min(parse, static_cast<double>(parsed - start));
    document = std::min(document, static_cast<double>(read - start));
    queue = std::min(queue, static_cast<double>(grouped - parsed));
    kitchen = std::min(kitchen, static_cast<double>(boarded - grouped));
  }
  if (args.n > 0 && (groups == 0 || lines == 0)) return fail(QStringLiteral("nothing grouped"));
  const double perOrder = args.n > 0 ? 1e3 * args.n : 1;  // ns → µs per order
  printResult(QStringLiteral("reply_kib"), static_cast<double>(body.size()) / 1024.0, QStringLiteral("KiB"));
  printResult(QStringLiteral("parse_us_per_order"), parse / perOrder, QStringLiteral("us"));
  // Of the parse, the JSON document alone (the rest is reading the orders out of it).
  printResult(QStringLiteral("json_document_us_per_order"), document / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("queue_group_us_per_order"), queue / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("kitchen_group_us_per_order"), kitchen / perOrder, QStringLiteral("us"));
  printResult(QStringLiteral("reading_us_per_order"), (parse + queue + kitchen) / perOrder, QStringLiteral("us"));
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
