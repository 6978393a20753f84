#pragma once
// A signed-in floor at scale for the benchmarks: the stand-in in process over TLS on loopback with
// a busy store seeded, the app's real router in an offscreen window, the store socket open, and
// the order queue or the kitchen board on screen with every seeded order in its lists (the lists
// build widgets only for the rows in view).

#include "bench/bench_support.h"
#include "app/features/orders/order_list.h"
#include "devservice/bench_seed.h"
#include "platform/async/virtual_scheduler.h"
#include "tests/support/screen_fixture.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace corvel::bench {

enum class FloorScreen { queue, kitchen };

class FloorBench {
 public:
  // queue: n active orders; kitchen: accepted orders with n lines to cook. With virtualTime the
  // session's timers and the device clock run on a virtual scheduler.
  FloorBench(FloorScreen screen, int n, bool virtualTime);
  ~FloorBench();

  // Seeds the stand-in and lets the home page, where the program signs in, finish what it loads:
  // a person opens the floor's screens from a home at rest, and the home's loads are not the
  // screen's. open() does it first when it has not been done.
  void prepare();
  // Opens the store socket and the screen, and waits until every seeded order is shown.
  // Throws std::runtime_error when that does not happen in time.
  void open();

  // The rows the screen's lists hold (order rows on the queue, portion rows on the board), the
  // rows among them that have a widget now, and the number the stand-in's data gives for them.
  int rowsOnScreen() const;
  int rowsBuilt() const;
  int rowsAtStandIn() const;
  // Throws std::runtime_error naming both when they differ.
  void checkRows() const;
  // Whether the screen shows the order as the stand-in holds it now (present or gone, statuses): its
  // rows' widgets where they are built, the list it reads where they are not.
  bool shows(const QString& orderId) const;

  // What seeding the stand-in took in prepare (its time, and its CPU time on this thread), and what it added to the process's resident memory: the
  // stand-in runs in the same process, and its data and its setting up are not the program's.
  double seedMs() const { return seedMs_; }
  double seedCpuMs() const { return seedCpuMs_; }
  double seedMiB() const { return seedMiB_; }

  devservice::DevService& service() { return fixture_->standIn.service(); }
  test::ScreenFixture& fixture() { return *fixture_; }
  platform::VirtualScheduler* virtualScheduler() { return virtual_.get(); }

 private:
  const nlohmann::json* seededOrder(const QString& orderId) const;
  bool queueShows(const nlohmann::json& order) const;
  bool kitchenShows(const nlohmann::json& order) const;
  // The live list holds the order as the stand-in does (or does not hold it, once it is closed).
  bool liveListHolds(const nlohmann::json& order) const;

  FloorScreen screen_;
  int n_;
  // The board's portions of the live list last counted: the open's wait asks at every wake of
  // the loop, and grouping thousands of lines each time is the benchmark's work, not the screen's.
  mutable OrderList countedList_;
  mutable qsizetype countedLines_ = 0;
  mutable int countedPortions_ = -1;
  bool prepared_ = false;
  double seedMs_ = 0;
  double seedCpuMs_ = 0;
  double seedMiB_ = 0;
  std::unique_ptr<platform::VirtualScheduler> virtual_;
  std::unique_ptr<test::ScreenFixture> fixture_;
};

}  // namespace corvel::bench
