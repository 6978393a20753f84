/*
 * A press spawns runRefresh(), which marks the button as refreshing, awaits the scoped refresh and
 * clears the mark again. The mark works by swapping the tile's press handler, and the icon's
 * colour follows the tile's reported states.
 */
#include "app/ui/refresh_button.h"

#include "app/core/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"
#include "platform/async/spawn.h"
#include "platform/async/uncaught_error.h"
#include "platform/reactive/consumer.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

namespace corvel {
namespace {

constexpr TextPair refreshText{"Làm mới", "Refresh"};

}  // namespace

QColor refreshIconColor(InteractionStates states) {
  // Tested before hover, so a pointer resting on a disabled button does not give it the accent
  // colour.
  if (states.testFlag(InteractionState::disabled)) return QColor::fromRgb(palette::mutedText);
  if (states.testFlag(InteractionState::hovered)) return QColor::fromRgb(palette::accent);
  return QColor::fromRgb(palette::text);
}

RefreshButton::RefreshButton(QWidget* parent, ExtraRefresh extra, RefreshScope scope)
    : QWidget(parent), extra_(std::move(extra)), scope_(scope) {
  setFixedSize(boxSize, boxSize);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  tile_ = new PressableInkTile(this);
  tile_->setObjectName(QStringLiteral("refresh-button-tile"));
  tile_->setMouseCursor(Qt::PointingHandCursor);
  icon_ = new IconView(QStringLiteral("refresh"), iconSize);
  auto* centre = new QWidget;
  auto* centreBox = new QVBoxLayout(centre);
  centreBox->setContentsMargins(0, 0, 0, 0);
  centreBox->addWidget(icon_, 0, Qt::AlignCenter);
  tile_->setContent(centre);
  box->addWidget(tile_);
  connect(tile_, &PressableInkTile::statesChanged, this,
          [this](InteractionStates states) { icon_->setColor(refreshIconColor(states)); });
  // The connection above reports later changes only, so the first colour is set by hand.
  icon_->setColor(refreshIconColor(tile_->states()));
  // The flag is already false, so nothing is emitted; the call is needed to install the press
  // handler.
  setRefreshing(false);
  retranslate();
}

void RefreshButton::setRefreshing(bool refreshing) {
  const bool changed = refreshing_ != refreshing;
  refreshing_ = refreshing;
  if (refreshing_) {
    // With an empty handler a press on the tile cannot start a second refresh.
    tile_->setOnPressed({});
  } else {
    tile_->setOnPressed([this] { platform::spawn(runRefresh(), QStringLiteral("[ui] ")); });
  }
  if (changed) Q_EMIT refreshingChanged(refreshing_);
}

QCoro::Task<void> RefreshButton::runRefresh() {
  // The button may be destroyed while the coroutine is suspended; the QPointer then turns null and
  // the last step is skipped.
  QPointer<RefreshButton> self(this);
  setRefreshing(true);
  // A copy in the coroutine's own frame outlives the widget and can be moved from, leaving extra_
  // intact for the next press.
  ExtraRefresh extra = extra_;
  try {
    co_await refreshInScope(platform::providerContainerOf(this), std::move(extra), scope_);
  } catch (...) {
    // Nobody above a button can catch it: it goes to the app's handler, and the button comes back.
    platform::reportUncaughtError(QStringLiteral("[ui] "), std::current_exception());
  }
  if (self) self->setRefreshing(false);
}

void RefreshButton::retranslate() {
  const QString text = l10nOf(this).text(refreshText);
  setToolTip(text);
  tile_->setSemanticLabel(text);
}

void RefreshButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) retranslate();
  QWidget::changeEvent(event);
}

}  // namespace corvel
