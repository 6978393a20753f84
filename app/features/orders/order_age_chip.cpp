#include "app/features/orders/order_age_chip.h"

#include "app/auth/auth_providers.h"
#include "app/core/format/duration_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/device_clock.h"
#include "app/ui/palette.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QRect>
#include <chrono>

namespace corvel {

// One 1 s timer per scheduler for every chip on it; it stops with the last chip.
class OrderAgeTicker {
 public:
  static void add(platform::Scheduler& scheduler, OrderAgeChip* chip) {
    OrderAgeTicker*& ticker = tickers()[&scheduler];
    if (!ticker) {
      ticker = new OrderAgeTicker;
      ticker->timer_ = scheduler.periodic(std::chrono::seconds(1), [ticker] { ticker->tick(); });
    }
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

 private:
  static QHash<platform::Scheduler*, OrderAgeTicker*>& tickers() {
    static QHash<platform::Scheduler*, OrderAgeTicker*> all;
    return all;
  }

  // A rebuild only sets texts and tones: no chip comes or goes during a tick. A chip outside the
  // part of its window that shows (scrolled away in a long list) waits until it is painted, so
  // that a tick costs what is on screen, not what the lists hold.
  void tick() {
    for (OrderAgeChip* chip : chips_) {
      if (!chip->isVisible()) continue;
      if (onScreen(chip)) {
        chip->rebuild();
      } else {
        chip->stale_ = true;
      }
    }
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

  QList<OrderAgeChip*> chips_;
  platform::TimerHandle timer_;
};

OrderAgeChip::OrderAgeChip(QDateTime createdAt, const QFont& font, QString prefix, QWidget* parent)
    : ElidedLabel({}, parent), createdAt_(std::move(createdAt)), font_(font), prefix_(std::move(prefix)) {
  setObjectName(QStringLiteral("order-age-chip"));
  setMaxLines(1);
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  clock_ = container ? container->read(deviceClockProvider) : &platform::systemClock();
  scheduler_ = container ? container->read(sessionSchedulerProvider) : &platform::systemScheduler();
  OrderAgeTicker::add(*scheduler_, this);
  rebuild();
}

OrderAgeChip::~OrderAgeChip() { OrderAgeTicker::remove(*scheduler_, this); }

void OrderAgeChip::paintEvent(QPaintEvent* event) {
  if (stale_) rebuild();
  ElidedLabel::paintEvent(event);
}

void OrderAgeChip::rebuild() {
  stale_ = false;
  const QDateTime now = clock_->now();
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

void OrderAgeChip::changeEvent(QEvent* event) {
  ElidedLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) rebuild();
}

}  // namespace corvel
