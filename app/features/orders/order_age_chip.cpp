#include "app/features/orders/order_age_chip.h"

#include "app/auth/session_time.h"
#include "app/core/format/duration_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/palette.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace corvel {

// One timer per scheduler for every chip on it, set for the next moment a chip on screen changes
// its text: each second while one is in its first minute, each minute after. The chips wait in
// the order of their next change, so that a tick visits only the chips whose text changes then.
// A chip off screen when its turn comes leaves the queue: it catches up when it is painted, and
// then takes its place again. The timer stops with the last chip.
class OrderAgeTicker {
 public:
  static void add(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    OrderAgeTicker*& ticker = tickers()[&scheduler];
    if (!ticker) ticker = new OrderAgeTicker(scheduler, chip->clock_);
    ++ticker->chips_;
  }

  static void remove(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    const auto found = tickers().find(&scheduler);
    if (found == tickers().end()) return;
    OrderAgeTicker* ticker = found.value();
    ticker->dequeue(chip);
    if (--ticker->chips_ > 0) return;
    tickers().erase(found);
    delete ticker;
  }

  // The chip, shown now, changes its text at its nextChangeMs_.
  static void wakeBy(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    const auto found = tickers().constFind(&scheduler);
    if (found == tickers().constEnd()) return;
    found.value()->enqueue(chip);
    found.value()->schedule(chip->nextChangeMs_);
  }

 private:
  OrderAgeTicker(platform::Scheduler& scheduler, const platform::Clock* clock) : scheduler_(scheduler), clock_(clock) {}

  static QHash<platform::Scheduler*, OrderAgeTicker*>& tickers() {
    static QHash<platform::Scheduler*, OrderAgeTicker*> all;
    return all;
  }

  void enqueue(OrderAgeChip* chip) {
    if (chip->queuedAt_ == chip->nextChangeMs_) return;
    dequeue(chip);
    if (chip->nextChangeMs_ == never) return;
    chip->queuedAt_ = chip->nextChangeMs_;
    queue_.emplace(chip->queuedAt_, chip);
  }

  void dequeue(OrderAgeChip* chip) {
    if (chip->queuedAt_ == never) return;
    queue_.erase({chip->queuedAt_, chip});
    chip->queuedAt_ = never;
  }

  void schedule(qint64 at) {
    if (at == never || (timer_.isActive() && at >= wakeAt_)) return;
    wakeAt_ = at;
    const qint64 wait = std::max<qint64>(0, at - clock_->now().toMSecsSinceEpoch());
    timer_ = scheduler_.singleShot(std::chrono::milliseconds(wait), [this] { tick(); });
  }

  // A rebuild only sets texts and tones: no chip comes or goes during a tick. Each rebuilt chip
  // goes back in the queue after now, so the walk ends.
  void tick() {
    wakeAt_ = never;
    const qint64 now = clock_->now().toMSecsSinceEpoch();
    while (!queue_.empty() && queue_.begin()->first <= now) {
      OrderAgeChip* chip = queue_.begin()->second;
      dequeue(chip);
      if (!chip->isVisible() || !onScreen(chip)) continue;
      if (chip->nextChangeMs_ <= now) chip->rebuild();
      enqueue(chip);
    }
    if (!queue_.empty()) schedule(queue_.begin()->first);
  }

  // Whether some of the widget lies inside each of its parents, up to its window.
  static bool onScreen(const QWidget* widget) {
    QRect area = widget->rect();
    for (const QWidget* child = widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
      area = area.translated(child->pos()) & child->parentWidget()->rect();
      if (area.isEmpty()) return false;
    }
    return true;
  }

  static constexpr qint64 never = OrderAgeChip::never;

  platform::Scheduler& scheduler_;
  const platform::Clock* clock_;
  int chips_ = 0;
  // (next change, chip) of the chips shown when they last changed.
  std::set<std::pair<qint64, OrderAgeChip*>> queue_;
  platform::TimerHandle timer_;
  qint64 wakeAt_ = never;
};

OrderAgeChip::OrderAgeChip(QDateTime createdAt, const QFont& font, QString prefix, QWidget* parent)
    : ElidedLabel({}, parent), createdAt_(createdAt.toUTC()), font_(font), prefix_(std::move(prefix)) {
  setObjectName(QStringLiteral("order-age-chip"));
  setMaxLines(1);
  const SessionTime time = sessionTimeOf(this);
  clock_ = &time.clock;
  scheduler_ = &time.scheduler;
  l10n_ = &l10nOf(this);
  OrderAgeTicker::add(*scheduler_, this);
  rebuild();
  OrderAgeTicker::wakeBy(*scheduler_, this);
}

OrderAgeChip::~OrderAgeChip() { OrderAgeTicker::remove(*scheduler_, this); }

void OrderAgeChip::paintEvent(QPaintEvent* event) {
  if (nextChangeMs_ <= clock_->now().toMSecsSinceEpoch()) rebuild();
  ElidedLabel::paintEvent(event);
  OrderAgeTicker::wakeBy(*scheduler_, this);
}

void OrderAgeChip::rebuild() {
  // In UTC both: the differences below then need no time zone lookup each.
  const QDateTime now = clock_->now().toUTC();
  const qint64 wait = msUntilOrderAgeChanges(createdAt_, now);
  nextChangeMs_ = wait < 0 ? never : now.toMSecsSinceEpoch() + wait;
  const bool overdue = createdAt_.isValid() && createdAt_.msecsTo(now) >= overdueAfterMs;
  if (!built_ || overdue != overdue_) {
    overdue_ = overdue;
    QFont font = font_;
    if (overdue_) font.setWeight(QFont::Bold);
    setFont(font);
    setColor(QColor::fromRgb(overdue_ ? palette::dangerText : palette::mutedText));
  }
  built_ = true;
  const QString text = prefix_ + orderAgeText(*l10n_, createdAt_, now);
  if (text != this->text()) setText(text);
}

QString OrderAgeChip::steadyText() const {
  if (widest_.isNull()) {
    const QFontMetricsF metrics(font());
    qreal widestAdvance = -1;
    for (char digit = '0'; digit <= '9'; ++digit) {
      const qreal advance = metrics.horizontalAdvance(QLatin1Char(digit));
      if (advance > widestAdvance) {
        widestAdvance = advance;
        widest_ = QLatin1Char(digit);
      }
    }
  }
  QString steady = text();
  for (QChar& character : steady) {
    if (character.isDigit()) character = widest_;
  }
  return steady;
}

qreal OrderAgeChip::oneLineWidth() const {
  const QString steady = steadyText();
  if (steady != steady_ || steadyWidth_ < 0) {
    steady_ = steady;
    steadyWidth_ = QFontMetricsF(font()).horizontalAdvance(steady_);
  }
  return steadyWidth_;
}

QSize OrderAgeChip::sizeHint() const {
  return {static_cast<int>(std::ceil(oneLineWidth())), minimumSizeHint().height()};
}

void OrderAgeChip::changeEvent(QEvent* event) {
  ElidedLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    widest_ = QChar();
    steadyWidth_ = -1;
  }
  if (event->type() == QEvent::LocaleChange) {
    l10n_ = &l10nOf(this);
    rebuild();
  }
}

}  // namespace corvel
