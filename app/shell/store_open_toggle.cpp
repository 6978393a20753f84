/*
 * Shows the accepting-orders flag as a coloured short text and a switch, and runs the confirmed
 * change of that flag. Each change in the provider leads through updateView, which redraws both
 * parts and attaches or removes the switch's handler. A press puts the switch back and spawns
 * confirmToggle, which asks, calls the notifier and reports the outcome in a toast. The provider
 * holds the state; the widget keeps no copy of it.
 */
#include "app/shell/store_open_toggle.h"

#include "app/shell/accepting_orders.h"
#include "app/shell/shell_texts.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/elided_label.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/toggle_switch.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace corvel {
namespace {

// The colours carry no alpha byte; QColor::fromRgb ignores alpha and makes them opaque.
constexpr QRgb toggleOpenColor = 0x107D38;
constexpr QRgb toggleClosedColor = 0xB23325;
constexpr QRgb toggleUnknownColor = 0x64748B;
constexpr QRgb toggleSwitchOnColor = 0x16A34A;
constexpr int toggleSidePadding = 4;
constexpr int toggleShortTextGap = 6;
constexpr int toggleActionHeight = 44;

// The flag flattened for display. A value can be known while loading is also set: it is then still
// shown, but it can't be changed.
struct ToggleFlag {
  bool loading = false;
  bool known = false;
  bool open = false;
};

ToggleFlag toggleFlagOf(const platform::AsyncValue<std::optional<bool>>& flag) {
  ToggleFlag view;
  view.loading = flag.isLoading();
  // Two layers can be empty: the async value may hold nothing, or it may hold an optional without
  // a flag. Both count as unknown.
  view.known = flag.hasValue() && flag.value().has_value();
  // The check of known comes first because the dereference needs a value; an unknown flag
  // therefore gives open = false.
  view.open = view.known && *flag.value();
  return view;
}

// `open` is the state before the change: true builds the question about closing, false the one
// about opening. The buttons end the route with true or false, which becomes the result that
// confirmToggle awaits.
QWidget* buildConfirmDialog(ModalRoute* route, const AppLocalizations& texts, bool open) {
  auto* dialog = new AppDialog;
  dialog->setObjectName(QStringLiteral("store-open-confirm"));
  dialog->setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  dialog->setTitle(texts.text(open ? shell_texts::closeStoreTitle : shell_texts::openStoreTitle));
  auto* text = new QLabel(texts.text(open ? shell_texts::closeStoreText : shell_texts::openStoreText));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  dialog->setContent(text);
  auto* cancel = new SecondaryButton(texts.text(shell_texts::cancel));
  cancel->setObjectName(QStringLiteral("store-open-cancel"));
  cancel->setFixedHeight(toggleActionHeight);
  auto* confirm = new PrimaryButton(texts.text(shell_texts::confirm));
  confirm->setObjectName(QStringLiteral("store-open-confirm-button"));
  confirm->setFixedHeight(toggleActionHeight);
  cancel->setOnPressed([route] { route->pop(false); });
  confirm->setOnPressed([route] { route->pop(true); });
  dialog->setActions({cancel, confirm});
  return dialog;
}

}  // namespace

StoreOpenToggle::StoreOpenToggle(QWidget* parent)
    : QWidget(parent), shortText_(new ElidedLabel), switch_(new ToggleSwitch) {
  setObjectName(QStringLiteral("store-open-toggle"));
  // Both children were made without a parent; adding them to this installed layout makes the
  // toggle their parent.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(toggleSidePadding, 0, toggleSidePadding, 0);
  row->setSpacing(toggleShortTextGap);
  shortText_->setObjectName(QStringLiteral("store-open-short-text"));
  QFont font = shortText_->font();
  font.setPixelSize(12);
  font.setWeight(QFont::Bold);
  shortText_->setFont(font);
  row->addWidget(shortText_, 0, Qt::AlignVCenter);
  switch_->setObjectName(QStringLiteral("store-open-switch"));
  switch_->setOnColor(QColor::fromRgb(toggleSwitchOnColor));
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  // Comes last because it uses the children and the consumer; it gives the toggle its first texts
  // and colours.
  updateView();
}

void StoreOpenToggle::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The texts are copied into the children as plain strings, so a language change has to set them
  // again.
  if (event->type() == QEvent::LocaleChange) updateView();
}

void StoreOpenToggle::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width of the whole window counts, not the toggle's own: at 359 the text is hidden, at 360
  // it shows.
  shortText_->setVisible(window()->width() >= shortTextMinWidth);
}

void StoreOpenToggle::updateView() {
  // Watching, not just reading, is what brings later changes of the flag back to this method.
  const ToggleFlag flag = toggleFlagOf(consumer_.watch(acceptingOrdersProvider));
  const AppLocalizations& texts = l10nOf(this);
  const QColor color = QColor::fromRgb(!flag.known ? toggleUnknownColor
                                       : flag.open ? toggleOpenColor
                                                   : toggleClosedColor);
  const QString label = texts.text(!flag.known ? shell_texts::storeUnknown
                                   : flag.open ? shell_texts::storeOpen
                                               : shell_texts::storeClosed);
  shortText_->setText(!flag.known ? QStringLiteral("—")
                                  : texts.text(flag.open ? shell_texts::shortOpen : shell_texts::shortClosed));
  shortText_->setColor(color);
  shortText_->setVisible(window()->width() >= shortTextMinWidth);
  switch_->setToolTip(label);
  // The switch shows the provider's flag; a change only starts the confirmation.
  switch_->setChecked(flag.open);
  // The handler exists only while a change can be confirmed; in the other states a press starts
  // nothing.
  if (!flag.loading && flag.known) {
    switch_->setOnChanged([this](bool) {
      // The press may have moved the switch already, so it is set back to the provider's flag
      // until the change really happens.
      switch_->setChecked(toggleFlagOf(consumer_.read(acceptingOrdersProvider)).open);
      platform::spawn(confirmToggle(), QStringLiteral("[store] "));
    });
  } else {
    switch_->setOnChanged({});
  }
}

// Works in three stages: check the flag, ask, then toggle and report. The widget can be destroyed
// during either wait, so `self` is tested after each one before any member is used.
QCoro::Task<> StoreOpenToggle::confirmToggle() {
  const auto self = platform::guardOf(this);
  const ToggleFlag flag = toggleFlagOf(consumer_.read(acceptingOrdersProvider));
  // Checked here as well as in updateView, because this method is public and can be called without
  // the switch.
  if (flag.loading || !flag.known) co_return;
  const AppLocalizations& texts = l10nOf(this);
  const bool open = flag.open;
  ModalBuilder builder = [&texts, open](ModalRoute* route) { return buildConfirmDialog(route, texts, open); };
  const std::optional<bool> yes = co_await showAppDialog<bool>(this, std::move(builder));
  // A dialog that ends without an answer gives an empty optional, which counts as a no.
  if (!self || !yes.value_or(false)) co_return;
  const AcceptingOrdersNotifier::Outcome outcome =
      co_await consumer_.container().notifier(acceptingOrdersProvider).toggleAcceptingOrders();
  if (!self) co_return;
  platform::ProviderContainer& container = consumer_.container();
  // The texts are fetched again because the language may have changed during the waits.
  const AppLocalizations& now = l10nOf(this);
  switch (outcome) {
    case AcceptingOrdersNotifier::Outcome::unchanged: break;
    case AcceptingOrdersNotifier::Outcome::failed: showToast(this, now.text(shell_texts::toggleFailed), false); break;
    case AcceptingOrdersNotifier::Outcome::opened: showToast(this, now.text(shell_texts::nowOpen), true); break;
    case AcceptingOrdersNotifier::Outcome::closed:
      // The count goes up only when the toggle reports a close, not after a failure or an
      // unchanged flag.
      container.notifier(storeClosedCountProvider).bumpStoreClosedCount();
      showToast(this, now.text(shell_texts::nowClosed), false);
      break;
  }
}

}  // namespace corvel
