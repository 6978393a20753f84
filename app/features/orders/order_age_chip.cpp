#include "app/features/orders/order_age_chip.h"

#include "app/auth/auth_providers.h"
#include "app/core/format/duration_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/startup/device_clock.h"
#include "app/ui/palette.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <chrono>

namespace corvel {

OrderAgeChip::OrderAgeChip(QDateTime createdAt, const QFont& font, QString prefix, QWidget* parent)
    : ElidedLabel({}, parent), createdAt_(std::move(createdAt)), font_(font), prefix_(std::move(prefix)) {
  setObjectName(QStringLiteral("order-age-chip"));
  setMaxLines(1);
  platform::ProviderContainer* container = platform::providerContainerOf(this);
  clock_ = container ? container->read(deviceClockProvider) : &platform::systemClock();
  platform::Scheduler& scheduler = container ? *container->read(sessionSchedulerProvider) : platform::systemScheduler();
  ticker_ = scheduler.periodic(std::chrono::seconds(1), [this] {
    if (isVisible()) rebuild();
  });
  rebuild();
}

void OrderAgeChip::rebuild() {
  const QDateTime now = clock_->now();
  overdue_ = createdAt_.isValid() && createdAt_.msecsTo(now) >= overdueAfterMs;
  QFont font = font_;
  if (overdue_) font.setWeight(QFont::Bold);
  setFont(font);
  setColor(QColor::fromRgb(overdue_ ? palette::dangerText : palette::mutedText));
  setText(prefix_ + orderAgeText(l10nOf(this), createdAt_, now));
}

void OrderAgeChip::changeEvent(QEvent* event) {
  ElidedLabel::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) rebuild();
}

}  // namespace corvel
