#pragma once
// The ticking age of an order: the prefix and the time since its creation on the device clock,
// brought up to date by one ticker that all chips of a scheduler share, when the text of a chip on
// screen changes (each second in an order's first minute, each minute after it; a chip scrolled
// out of sight is brought up to date when it is painted again), and repainted only when its text
// or tone changes. Its texts come from the localization it found when built, looked up again on a
// language change. From exactly ten minutes on it is bold and red, before that regular and
// grey; one line, cut with an ellipsis.

#include "app/ui/elided_label.h"
#include "platform/async/scheduler.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <limits>

namespace corvel {

class AppLocalizations;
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
  // That same width: a tick that changes a digit measures nothing.
  qreal oneLineWidth() const override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class OrderAgeTicker;
  static constexpr qint64 never = std::numeric_limits<qint64>::max();

  void rebuild();
  // The text with every digit as the widest one.
  QString steadyText() const;

  QDateTime createdAt_;  // in UTC
  QFont font_;
  QString prefix_;
  const platform::Clock* clock_;
  bool overdue_ = false;
  bool built_ = false;
  const AppLocalizations* l10n_;
  qint64 nextChangeMs_ = 0;  // when its text changes, on the device clock (ms since the epoch)
  qint64 queuedAt_ = never;  // its place in the ticker's queue, never when it is not in it
  mutable QChar widest_;     // the widest digit in the font, null until measured
  mutable QString steady_;
  mutable qreal steadyWidth_ = -1;
  platform::Scheduler* scheduler_;
};

}  // namespace corvel
