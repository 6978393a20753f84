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
#include <QList>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace corvel {

// One timer per scheduler for every chip on it, set for the next moment a chip on screen changes
// its text: each second while one is in its first minute, each minute after. It stops with the
// last chip. A chip off screen is not ticked: it catches up when it is painted, and then asks for
// its next tick.
class OrderAgeTicker {
 public:
  static void add(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    OrderAgeTicker*& ticker = tickers()[&scheduler];
    if (!ticker) ticker = new OrderAgeTicker(scheduler, chip->clock_);
    ticker->chips_.append(chip);
  }

  static void remove(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    const auto found = tickers().find(&scheduler);
    if (found == tickers().end()) return;
    OrderAgeTicker* ticker = found.value();
    ticker->chips_.removeAll(chip);
    if (!ticker->chips_.isEmpty()) return;
    tickers().erase(found);
    delete ticker;
  }

  // The chip, shown now, changes its text at `at` (ms since the epoch, on the device clock).
  static void wakeBy(platform::Scheduler& scheduler, qint64 at) {
    const auto found = tickers().constFind(&scheduler);
    if (found != tickers().constEnd()) found.value()->schedule(at);
  }

 private:
  OrderAgeTicker(platform::Scheduler& scheduler, const platform::Clock* clock) : scheduler_(scheduler), clock_(clock) {}

  static QHash<platform::Scheduler*, OrderAgeTicker*>& tickers() {
    static QHash<platform::Scheduler*, OrderAgeTicker*> all;
    return all;
  }

  void schedule(qint64 at) {
    if (at == never || (timer_.isActive() && at >= wakeAt_)) return;
    wakeAt_ = at;
    const qint64 wait = std::max<qint64>(0, at - clock_->now().toMSecsSinceEpoch());
    timer_ = scheduler_.singleShot(std::chrono::milliseconds(wait), [this] { tick(); });
  }

  // A rebuild only sets texts and tones: no chip comes or goes during a tick.
  void tick() {
    wakeAt_ = never;
    const qint64 now = clock_->now().toMSecsSinceEpoch();
    qint64 next = never;
    for (OrderAgeChip* chip : std::as_const(chips_)) {
      if (!chip->isVisible() || !onScreen(chip)) continue;
      if (chip->nextChangeMs_ <= now) chip->rebuild();
      next = std::min(next, chip->nextChangeMs_);
    }
    schedule(next);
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

  static constexpr qint64 never = std::numeric_limits<qint64>::max();

  platform::Scheduler& scheduler_;
  const platform::Clock* clock_;
  QList<OrderAgeChip*> chips_;
  platform::TimerHandle timer_;
  qint64 wakeAt_ = never;
};

OrderAgeChip::OrderAgeChip(QDateTime createdAt, const QFont& font, QString prefix, QWidget* parent)
    : ElidedLabel({}, parent), createdAt_(std::move(createdAt)), font_(font), prefix_(std::move(prefix)) {
  setObjectName(QStringLiteral("order-age-chip"));
  setMaxLines(1);
  const SessionTime time = sessionTimeOf(this);
  clock_ = &time.clock;
  scheduler_ = &time.scheduler;
  OrderAgeTicker::add(*scheduler_, this);
  rebuild();
  OrderAgeTicker::wakeBy(*scheduler_, nextChangeMs_);
}

OrderAgeChip::~OrderAgeChip() { OrderAgeTicker::remove(*scheduler_, this); }

void OrderAgeChip::paintEvent(QPaintEvent* event) {
  if (nextChangeMs_ <= clock_->now().toMSecsSinceEpoch()) rebuild();
  ElidedLabel::paintEvent(event);
  OrderAgeTicker::wakeBy(*scheduler_, nextChangeMs_);
}

void OrderAgeChip::rebuild() {
  const QDateTime now = clock_->now();
  const qint64 wait = msUntilOrderAgeChanges(createdAt_, now);
  nextChangeMs_ = wait < 0 ? std::numeric_limits<qint64>::max() : now.toMSecsSinceEpoch() + wait;
  const bool overdue = createdAt_.isValid() && createdAt_.msecsTo(now) >= overdueAfterMs;
  if (!built_ || overdue != overdue_) {
    overdue_ = overdue;
    QFont font = font_;
    if (overdue_) font.setWeight(QFont::Bold);
    setFont(font);
    setColor(QColor::fromRgb(overdue_ ? palette::dangerText : palette::mutedText));
  }
  built_ = true;
  const QString text = prefix_ + orderAgeText(l10nOf(this), createdAt_, now);
  if (text != this->text()) setText(text);
}

QSize OrderAgeChip::sizeHint() const {
  QSize hint = ElidedLabel::sizeHint();
  const QFontMetricsF metrics(font());
  QChar widest = QLatin1Char('0');
  qreal widestAdvance = 0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    const qreal advance = metrics.horizontalAdvance(QLatin1Char(digit));
    if (advance > widestAdvance) {
      widestAdvance = advance;
      widest = QLatin1Char(digit);
    }
  }
  QString steady = text();
  for (QChar& character : steady) {
    if (character.isDigit()) character = widest;
  }
  hint.setWidth(std::max(hint.width(), static_cast<int>(std::ceil(metrics.horizontalAdvance(steady)))));
  return hint;
}

void OrderAgeChip::changeEvent(QEvent* event) {
  ElidedLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) rebuild();
}

}  // namespace corvel
