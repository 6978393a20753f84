#pragma once
// The ticking age of an order: the prefix and the time since its creation on the device clock,
// brought up to date by one ticker that all chips of a scheduler share, when the text of a chip on
// screen changes (each second in an order's first minute, each minute after it; a chip scrolled
// out of sight is brought up to date when it is painted again), and repainted only when its text
// or tone changes. From exactly ten minutes on it is bold and red, before that regular and
// grey; one line, cut with an ellipsis.

#include "app/ui/elided_label.h"
#include "platform/async/scheduler.h"

#include <QDateTime>
#include <QFont>
#include <QString>

namespace corvel {

namespace platform {
class Clock;
}

class OrderAgeChip final : public ElidedLabel {
  Q_OBJECT
 public:
  static constexpr qint64 overdueAfterMs = 10 * 60 * 1000;

  // Build it with a parent inside the app's provider and localization scopes: the ticks come from
  // the session's scheduler and the time from the device clock. `font` is the regular style; the
  // overdue one is its bold.
  OrderAgeChip(QDateTime createdAt, const QFont& font, QString prefix, QWidget* parent);
  ~OrderAgeChip() override;

  bool isOverdue() const { return overdue_; }

  // As wide as its text with every digit as wide as the widest one: a tick that changes a digit
  // keeps the chip's size and repaints it without laying its row out again; only a new number of
  // digits, a new unit or the overdue font do.
  QSize sizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class OrderAgeTicker;
  void rebuild();

  QDateTime createdAt_;
  QFont font_;
  QString prefix_;
  const platform::Clock* clock_;
  bool overdue_ = false;
  bool built_ = false;
  qint64 nextChangeMs_ = 0;  // when its text changes, on the device clock (ms since the epoch)
  platform::Scheduler* scheduler_;
};

}  // namespace corvel
