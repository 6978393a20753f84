/*
 * Shows the courier's deliveries in three views and runs the actions on them. The selected view
 * word picks the provider to watch, and updateView turns its value into a skeleton, an error, an
 * empty text or a list of cards. Buttons on a card start coroutines that may ask something in a
 * dialog first, then go through the controller and report the result. Order ids with an action
 * under way are held in a set, which disables their action buttons. Coroutines can outlast the
 * screen, so they check a guarded pointer after a wait before touching it.
 */
#include "app/features/deliveries/deliveries_screen.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/config/map_search_link.h"
#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/platform_services/external_url_opener.h"
#include "app/features/deliveries/collect_method_dialog.h"
#include "app/features/deliveries/confirm_delivered_dialog.h"
#include "app/features/deliveries/deliveries_controller.h"
#include "app/features/deliveries/deliveries_providers.h"
#include "app/features/deliveries/deliveries_repository.h"
#include "app/features/deliveries/deliveries_texts.h"
#include "app/features/deliveries/delivery_messages.h"
#include "app/features/deliveries/return_reason_dialog.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/flow_layout.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/skeleton_list.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/attempt.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>

namespace corvel {
namespace {

// The word selects the provider and ends the button's object name; the label is what the user
// reads.
struct DeliveryViewChoice {
  const char* word;
  TextPair label;
};
// The buttons appear in this order.
constexpr std::array<DeliveryViewChoice, 3> deliveryViewChoices{{{deliveriesWaiting, deliveries_texts::waitingLabel},
                                                                 {deliveriesMine, deliveries_texts::mineLabel},
                                                                 {deliveriesDoneToday, deliveries_texts::doneLabel}}};

const char* deliveriesLogTag = "[deliveries] ";
constexpr QRgb deliveryNoteColour = palette::warningText;

// The result is a PlainLabel behind a QLabel pointer, which is what the static_casts before
// setColor rely on. Keep the two in step.
QLabel* deliveryLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), palette::text, parent);
}

// Two portions with options and a note read "2 × Tea (large, no ice) — hot"; empty options or an
// empty note leave out their part.
QString deliveryItemLine(const DeliveryItem& item) {
  QString line = QString::number(item.quantity) + QStringLiteral(" × ") + item.name;
  if (!item.options.isEmpty()) line += QStringLiteral(" (") + item.options.join(QStringLiteral(", ")) + u')';
  if (!item.note.isEmpty()) line += QStringLiteral(" — ") + item.note;
  return line;
}

QString deliveryNumberText(const Delivery& delivery) { return QString::number(delivery.orderNumber); }

// The delivery states the card's chip gives.
std::pair<TextPair, ChipTone> deliveryStatusChip(const Delivery& delivery) {
  // The delivery time is tested first, so an order that has been delivered shows that whatever its
  // status says. A status not named here falls through to the preparing chip.
  if (delivery.deliveredAt) return {deliveries_texts::deliveredChip, ChipTone::success};
  if (delivery.status == QLatin1String("COMPLETED")) return {deliveries_texts::completedChip, ChipTone::success};
  if (delivery.status == QLatin1String("READY")) return {deliveries_texts::readyChip, ChipTone::success};
  return {deliveries_texts::preparingChip, ChipTone::info};
}

// Setting the parts rather than parsing a text keeps a "#" in the number inside the path instead
// of starting a fragment.
QUrl customerPhoneLink(const QString& phone) {
  QUrl link;
  link.setScheme(QStringLiteral("tel"));
  link.setPath(phone);
  return link;
}

// Built as a named function so no coroutine holds a capturing lambda.
QCoro::Task<> waitForDeliveriesView(QPointer<platform::ProviderContainer> container, QString view) {
  // A null container ends the task at once; the screen's refresh callback uses this when the
  // screen is gone.
  if (!container) co_return;
  (void)co_await container->future(deliveriesProvider(view));
}

// What the result dialog says when the action went through.
QString deliveryActionDoneText(const Delivery& delivery, DeliveryAction action, const AppLocalizations& texts) {
  switch (action) {
    case DeliveryAction::claim:
      return texts.text(deliveries_texts::claimedPrefix) + deliveryNumberText(delivery) +
             texts.text(deliveries_texts::claimedSuffix);
    case DeliveryAction::giveBack: return texts.text(deliveries_texts::returnedText);
    case DeliveryAction::deliver:
      return texts.text(deliveries_texts::deliveredPrefix) + deliveryNumberText(delivery) +
             texts.text(deliveries_texts::deliveredSuffix);
  }
  // Reached only by a value outside the enum, as the cases above return.
  return QString();
}

}  // namespace

DeliveriesScreen::DeliveriesScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("deliveries-screen"));
  const AppLocalizations& l10n = l10nOf(this);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("deliveries-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  column->addWidget(deliveryLabel(l10n.text(deliveries_texts::titleText), content, 22, true));
  QLabel* intro = deliveryLabel(l10n.text(deliveries_texts::introText), content, 14);
  static_cast<PlainLabel*>(intro)->setColor(QColor::fromRgb(palette::mutedText));
  column->addWidget(intro);
  viewButtons_ = new QHBoxLayout;
  viewButtons_->setSpacing(8);
  column->addLayout(viewButtons_);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  list_ = new KeyedList(content);
  list_->setObjectName(QStringLiteral("deliveries-list"));
  list_->buildOnlyInView();
  list_->setSpacing(cardGap, cardGap);
  body_->addWidget(list_);
  column->addLayout(body_);
  // Takes up the spare height, so a short list stays at the top.
  column->addStretch(1);
  scroll->setWidget(content);

  // The refresh callback holds the guarded pointer, not `this`, and hands back a task that ends at
  // once when the screen no longer exists.
  const QPointer<DeliveriesScreen> self(this);
  auto* refreshable = new RefreshableScroll(
      scroll,
      [self]() -> QCoro::Task<void> { return self ? self->awaitCurrentView() : waitForDeliveriesView(nullptr, {}); },
      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(refreshable);
  // Comes last, since it uses the button row, the body layout and the list made above.
  updateView();
}

// The view word and a guarded container pointer are handed over by value, so the wait does not
// depend on the screen staying alive or on the view staying selected.
QCoro::Task<> DeliveriesScreen::awaitCurrentView() {
  return waitForDeliveriesView(QPointer<platform::ProviderContainer>(&consumer_.container()), view_);
}

void DeliveriesScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A width equal to twoColumnWidth already gives two columns. updateView applies the same rule,
  // so change both together.
  list_->setColumns(width() >= twoColumnWidth ? 2 : 1);
}

void DeliveriesScreen::selectView(const QString& view) {
  if (view == view_) return;
  view_ = view;
  updateView();
}

void DeliveriesScreen::rebuildViewButtons() {
  // updateView also runs when data or the busy set changes; the buttons are rebuilt only when the
  // selected view differs from the one they were made for.
  if (shownButtonsFor_ == view_) return;
  shownButtonsFor_ = view_;
  while (QLayoutItem* item = viewButtons_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const AppLocalizations& l10n = l10nOf(this);
  for (const DeliveryViewChoice& choice : deliveryViewChoices) {
    const QString word = QString::fromLatin1(choice.word);
    PillButton* button = nullptr;
    if (word == view_) {
      // The selected view looks like a primary button and does nothing when pressed.
      auto* selected = new PrimaryButton(l10n.text(choice.label));
      selected->setOnPressed([] {});
      button = selected;
    } else {
      auto* other = new SecondaryButton(l10n.text(choice.label));
      other->setOnPressed([this, word] { selectView(word); });
      button = other;
    }
    button->setObjectName(QStringLiteral("deliveries-view-") + word);
    viewButtons_->addWidget(button);
  }
  viewButtons_->addStretch(1);
}

// Shows one widget above the list in place of the former one and takes ownership of it. The key
// stands for the content: with the key already shown, the new widget is deleted and the old one
// stays. A caller must therefore not use its own pointer after this call. A null body just clears
// the place.
void DeliveriesScreen::showBody(QWidget* body, const QString& key) {
  if (key == bodyKey_ && bodyWidget_) {
    delete body;
    return;
  }
  delete bodyWidget_;
  bodyWidget_ = body;
  bodyKey_ = key;
  if (body) body_->insertWidget(0, body);
}

void DeliveriesScreen::updateView() {
  rebuildViewButtons();
  const AppLocalizations& l10n = l10nOf(this);
  // The family is keyed by view word, so after a switch this is another provider with its own
  // value and its own loading state.
  const platform::AsyncValue<QList<Delivery>> value = consumer_.watch(deliveriesProvider(view_));
  list_->setColumns(width() >= twoColumnWidth ? 2 : 1);
  // A failed reload shows its error, over a list held too; a reload under way keeps the list.
  const bool failed = value.hasError() && !value.isLoading();
  if (!value.hasValue() || failed) {
    // Emptied as well as hidden, so no cards of an earlier value stay behind the error or the
    // skeleton.
    list_->setItems({}, [](int) -> QWidget* { return nullptr; });
    list_->hide();
    if (value.hasError() && !value.isLoading()) {
      const QPointer<DeliveriesScreen> self(this);
      const QString message = deliveryErrorMessage(value.error(), l10n);
      showBody(new ErrorRetryView(
                   message,
                   [self] {
                     // Reads the view at the time of the press and not the one the error was built
                     // for.
                     if (self) self->consumer_.invalidate(deliveriesProvider(self->view_));
                   },
                   l10n.text(state_texts::retry), this),
               QStringLiteral("error:") + view_ + message);
      // Named through the member, because showBody may have deleted the new view and kept the one
      // on screen.
      bodyWidget_->setObjectName(QStringLiteral("deliveries-error"));
    } else {
      // The key below carries no view word, so switching between two views that are both loading
      // keeps the same skeleton. The name is set before showBody, which may delete this widget.
      QWidget* loading = skeletonList(this);
      loading->setObjectName(QStringLiteral("deliveries-loading"));
      showBody(loading, QStringLiteral("loading"));
    }
    return;
  }
  const QList<Delivery>& deliveries = value.value();
  if (deliveries.isEmpty()) {
    // The waiting text is the fallback for a word that is neither of the other two.
    const TextPair& text = view_ == QLatin1String(deliveriesMine)        ? deliveries_texts::emptyMine
                           : view_ == QLatin1String(deliveriesDoneToday) ? deliveries_texts::emptyDone
                                                                         : deliveries_texts::emptyWaiting;
    QLabel* empty = deliveryLabel(l10n.text(text), this, 14);
    empty->setObjectName(QStringLiteral("deliveries-empty"));
    empty->setAlignment(Qt::AlignCenter);
    static_cast<PlainLabel*>(empty)->setColor(QColor::fromRgb(palette::mutedText));
    showBody(empty, QStringLiteral("empty:") + view_);
    list_->setItems({}, [](int) -> QWidget* { return nullptr; });
    list_->hide();
    return;
  }
  // Clears a skeleton, error or empty text left from before; the list itself lives beside the body
  // widget and is only shown again.
  showBody(nullptr, QString());
  list_->show();
  // Cards are matched by order id. makeCard builds one for a new order and fillCard writes a
  // changed delivery into a card that exists, so both must lead to the same content.
  setKeyedValues(
      *list_, deliveries,
      [](const Delivery& delivery) -> QString { return QStringLiteral("giao:") + delivery.orderId; },
      [this](const Delivery& delivery, int) { return makeCard(delivery); },
      [this](QWidget* card, const Delivery& delivery, int) { fillCard(card, delivery); });
}

// Only the frame and the layout are made here. The layout has to be in place before fillCard,
// which fetches it from the card.
QWidget* DeliveriesScreen::makeCard(const Delivery& delivery) {
  auto* card = new CardBox(CardStyle{.fill = palette::surface, .border = palette::outline, .radius = 16}, this);
  card->setObjectName(QStringLiteral("giao:") + delivery.orderId);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(16 + 1, 14 + 1, 16 + 1, 14 + 1);  // inside the border
  layout->setSpacing(8);
  fillCard(card, delivery);
  return card;
}

// Empties the card and builds its content again from the delivery, the selected view and the busy
// set. The cast relies on the QVBoxLayout that makeCard installs.
void DeliveriesScreen::fillCard(QWidget* card, const Delivery& delivery) {
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deletion is put off to the event loop because the refill can be started from a press on one
    // of these very buttons: its action marks the order busy and updates the view before its first
    // wait. Hiding takes the old widget off the card meanwhile.
    if (QWidget* widget = item->widget()) widget->deleteLater(), widget->hide();
    if (QLayout* inner = item->layout()) {
      while (QLayoutItem* child = inner->takeAt(0)) {
        if (child->widget()) child->widget()->deleteLater(), child->widget()->hide();
        delete child;
      }
    }
    delete item;
  }
  const AppLocalizations& l10n = l10nOf(this);
  // What the card offers depends on the view it is shown in: claiming under waiting, delivering
  // and giving back under mine.
  const bool waiting = view_ == QLatin1String(deliveriesWaiting);
  const bool mine = view_ == QLatin1String(deliveriesMine);
  const bool busy = busyOrderIds_.contains(delivery.orderId);

  auto* head = new QWidget(card);
  auto* headFlow = new FlowLayout(head, 8, 6);
  headFlow->setContentsMargins(0, 0, 0, 0);
  headFlow->addWidget(
      deliveryLabel(l10n.text(deliveries_texts::orderPrefix) + deliveryNumberText(delivery), head, 16, true));
  const auto [statusText, statusTone] = deliveryStatusChip(delivery);
  auto* status = new StatusChip(l10n.text(statusText), statusTone, {}, false, head);
  status->setObjectName(QStringLiteral("delivery-status"));
  headFlow->addWidget(status);
  auto* payment =
      new StatusChip(l10n.text(delivery.isPaid() ? deliveries_texts::paidChip : deliveries_texts::unpaidChip),
                     delivery.isPaid() ? ChipTone::success : ChipTone::warning, {}, false, head);
  payment->setObjectName(QStringLiteral("delivery-payment"));
  headFlow->addWidget(payment);
  headFlow->addWidget(deliveryLabel(formatMoney(delivery.totalAmount), head, 14, true));
  // One decimal: 2.46 shows as "2.5 km". Without a distance the label is left out.
  if (delivery.distanceKm) {
    headFlow->addWidget(deliveryLabel(QString::number(*delivery.distanceKm, 'f', 1) + QStringLiteral(" km"), head));
  }
  layout->addWidget(head);

  // The hint belongs to the waiting view alone; the contact line below depends just on whether a
  // name or phone came with the delivery.
  if (waiting && delivery.contactHidden) {
    QLabel* hint = deliveryLabel(l10n.text(deliveries_texts::contactHint), card, 13);
    hint->setObjectName(QStringLiteral("delivery-contact-hint"));
    static_cast<PlainLabel*>(hint)->setColor(QColor::fromRgb(palette::mutedText));
    layout->addWidget(hint);
  }
  QStringList contact;
  if (!delivery.customerName.isEmpty()) contact << delivery.customerName;
  if (!delivery.customerPhone.isEmpty()) contact << delivery.customerPhone;
  if (!contact.isEmpty()) {
    QLabel* line = deliveryLabel(contact.join(QStringLiteral(" · ")), card);
    line->setObjectName(QStringLiteral("delivery-contact"));
    layout->addWidget(line);
  }
  for (const DeliveryItem& item : delivery.items) layout->addWidget(deliveryLabel(deliveryItemLine(item), card));
  if (!delivery.note.isEmpty()) {
    QLabel* note = deliveryLabel(delivery.note, card, 13);
    note->setObjectName(QStringLiteral("delivery-note"));
    QFont font = note->font();
    font.setItalic(true);
    note->setFont(font);
    static_cast<PlainLabel*>(note)->setColor(QColor::fromRgb(deliveryNoteColour));
    layout->addWidget(note);
  }
  // The clock time appears in the done view only; elsewhere the status chip alone tells of the
  // delivery.
  if (view_ == QLatin1String(deliveriesDoneToday) && delivery.deliveredAt) {
    layout->addWidget(
        deliveryLabel(l10n.text(deliveries_texts::deliveredAtPrefix) + formatClock(*delivery.deliveredAt), card, 13));
  }

  auto* buttons = new QWidget(card);
  auto* flow = new FlowLayout(buttons, 8, 8);
  flow->setContentsMargins(0, 4, 0, 0);
  const QPointer<DeliveriesScreen> self(this);
  if (!waiting && !delivery.customerPhone.isEmpty()) {
    auto* call = new SecondaryButton(l10n.text(deliveries_texts::callLabel), buttons);
    call->setObjectName(QStringLiteral("delivery-call"));
    call->setIconName(QStringLiteral("phone"));
    // The link and the failure text are captured as values, so the press does not need the
    // delivery or the texts again.
    call->setOnPressed(
        [self, link = customerPhoneLink(delivery.customerPhone), failure = l10n.text(deliveries_texts::callFailed)] {
          if (self) platform::spawn(self->openLink(link, failure), QString::fromLatin1(deliveriesLogTag));
        });
    flow->addWidget(call);
  }
  // Both coordinates must be present. This tests presence, not value, so a coordinate of 0 still
  // gets a map button.
  if (!waiting && delivery.customerLat && delivery.customerLng) {
    auto* map = new SecondaryButton(l10n.text(deliveries_texts::mapLabel), buttons);
    map->setObjectName(QStringLiteral("delivery-map"));
    map->setIconName(QStringLiteral("map"));
    map->setOnPressed([self, link = QUrl(mapSearchLink(*delivery.customerLat, *delivery.customerLng)),
                       failure = l10n.text(deliveries_texts::mapFailed)] {
      if (self) platform::spawn(self->openLink(link, failure), QString::fromLatin1(deliveriesLogTag));
    });
    flow->addWidget(map);
  }
  if (waiting) {
    auto* claim = new PrimaryButton(l10n.text(deliveries_texts::claimLabel), buttons);
    claim->setObjectName(QStringLiteral("delivery-claim"));
    claim->setEnabled(!busy);
    // The handler keeps its own copy of the delivery, as it was when the card was filled, for the
    // request and the result text.
    claim->setOnPressed([self, delivery] {
      if (self)
        platform::spawn(self->runDeliveryAction(delivery, DeliveryAction::claim),
                        QString::fromLatin1(deliveriesLogTag));
    });
    flow->addWidget(claim);
  }
  if (mine) {
    auto* deliver = new PrimaryButton(l10n.text(deliveries_texts::deliveredLabel), buttons);
    deliver->setObjectName(QStringLiteral("delivery-deliver"));
    // An order still being prepared cannot be marked delivered: with another status the button is
    // grey, while giving it back stays possible.
    deliver->setEnabled(!busy &&
                        (delivery.status == QLatin1String("READY") || delivery.status == QLatin1String("COMPLETED")));
    deliver->setOnPressed([self, delivery] {
      if (self) platform::spawn(self->deliverWithCollect(delivery), QString::fromLatin1(deliveriesLogTag));
    });
    flow->addWidget(deliver);
    auto* giveBack = new SecondaryButton(l10n.text(deliveries_texts::returnLabel), buttons);
    giveBack->setObjectName(QStringLiteral("delivery-return"));
    giveBack->setEnabled(!busy);
    giveBack->setOnPressed([self, delivery] {
      if (self) platform::spawn(self->returnDeliveryWithReason(delivery), QString::fromLatin1(deliveriesLogTag));
    });
    flow->addWidget(giveBack);
  }
  layout->addWidget(buttons);
}

// Opens a phone or map link outside the app and shows the failure text if that does not work. A
// missing opener, a false result and an exception count alike.
QCoro::Task<> DeliveriesScreen::openLink(QUrl link, QString failure) {
  const QPointer<DeliveriesScreen> self(this);
  bool opened = false;
  try {
    const ExternalUrlOpener open = consumer_.read(externalUrlOpenerProvider);
    opened = open && open(link);
  } catch (...) {
    opened = false;
  }
  // The dialog waits until after the try block because C++ does not allow co_await inside a catch
  // handler.
  if (!opened && self) co_await showResultDialog(this, false, failure);
}

// Runs one action from the busy mark to the result dialog. All three actions pass through here, so
// this is the one place that adds and removes busy ids.
QCoro::Task<> DeliveriesScreen::runDeliveryAction(Delivery delivery, DeliveryAction action, QString argument) {
  // Needed besides the disabled buttons: a dialog opened earlier for the same order can still be
  // answered after another action has begun.
  if (busyOrderIds_.contains(delivery.orderId)) co_return;
  const QPointer<DeliveriesScreen> self(this);
  // Read before the id is marked, so an exception here leaves no order busy. The local also keeps
  // the controller alive through the wait if its provider builds a new one.
  const std::shared_ptr<DeliveriesController> controller = consumer_.read(deliveriesControllerProvider);
  // Marked before the update, which reads the set when it fills cards. Other orders stay usable.
  busyOrderIds_.insert(delivery.orderId);
  updateView();
  // Every failure ends in the dialog; the controller has reloaded the lists either way.
  const platform::Attempted<void> done =
      co_await platform::attempt(controller->runDeliveryAction(delivery.orderId, action, argument));
  // The screen may have been destroyed during the request; its members and texts are out of reach
  // then.
  if (!self) co_return;
  const AppLocalizations& texts = l10nOf(this);
  if (done) {
    co_await showResultDialog(this, true, deliveryActionDoneText(delivery, action, texts));
  } else {
    co_await showResultDialog(this, false, deliveryErrorMessage(done.failure(), texts));
  }
  if (!self) co_return;
  // The order stays busy until the result dialog has closed, so its buttons cannot start a second
  // action behind it. The update then fills cards without the mark.
  busyOrderIds_.remove(delivery.orderId);
  updateView();
}

// Asks for the reason first; nothing is sent and the order is not busy while the dialog is open.
QCoro::Task<> DeliveriesScreen::returnDeliveryWithReason(Delivery delivery) {
  const QPointer<DeliveriesScreen> self(this);
  const ModalBuilder builder = [delivery, self](ModalRoute* route) -> QWidget* {
    return new ReturnReasonDialog(route, delivery, self);
  };
  QCoro::Task<std::optional<QString>> asked = showAppDialog<QString>(this, builder);
  const std::optional<QString> reason = co_await std::move(asked);
  // No value means the dialog ended without a reason, and the delivery stays as it is.
  if (!self || !reason) co_return;
  co_await runDeliveryAction(delivery, DeliveryAction::giveBack, *reason);
}

// An unpaid order asks for the payment method, a paid one for a plain confirmation. Both ways end
// in the same action, told apart by its argument.
QCoro::Task<> DeliveriesScreen::deliverWithCollect(Delivery delivery) {
  const QPointer<DeliveriesScreen> self(this);
  // Stays empty for a paid order, which tells the server that nothing was collected now.
  QString method;
  if (!delivery.isPaid()) {
    const ModalBuilder builder = [delivery, self](ModalRoute* route) -> QWidget* {
      return new CollectMethodDialog(route, delivery, self);
    };
    QCoro::Task<std::optional<QString>> asked = showAppDialog<QString>(this, builder);
    const std::optional<QString> chosen = co_await std::move(asked);
    // Cancelling gives no value. It must stop here, or an unpaid order would go out with an empty
    // method, like a paid one.
    if (!chosen || !self) co_return;
    method = *chosen;
  } else {
    const ModalBuilder builder = [self](ModalRoute* route) -> QWidget* {
      return new ConfirmDeliveredDialog(route, self);
    };
    QCoro::Task<std::optional<bool>> asked = showAppDialog<bool>(this, builder);
    const std::optional<bool> yes = co_await std::move(asked);
    // A dismissed dialog has no value and counts as no.
    if (!yes.value_or(false) || !self) co_return;
  }
  co_await runDeliveryAction(delivery, DeliveryAction::deliver, method);
}

}  // namespace corvel
