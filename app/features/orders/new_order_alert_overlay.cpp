/*
 * Turns new-order events into a card over the page. An event leaves its order id in alertOrderId_;
 * updateView then asks currentAlertOrder whether the live list has a pending order to show, and
 * hands the switcher a card or the empty box. The card's buttons lead back to later, open and
 * accept, which change alertOrderId_ or accepting_ and ask the consumer to update, so what is on
 * screen follows from that state. placeAlert comes last and settles the switcher's geometry,
 * visibility and stacking.
 */
#include "app/features/orders/new_order_alert_overlay.h"

#include "app/auth/session_state.h"
#include "app/auth/session_time.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/duration_format.h"
#include "app/core/startup/device_clock.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_route.h"
#include "app/features/orders/order_texts.h"
#include "app/shell/work_gate.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/dialogs/result_dialog.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/motion_duration.h"
#include "app/ui/painters/card_painter.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "platform/async/attempt.h"
#include "platform/async/spawn.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>

namespace corvel {
namespace {

constexpr TextPair newOrder{"Đơn mới · ", "New order · "};
constexpr TextPair justNow{"Vừa xong", "Just now"};
constexpr TextPair laterText{"Xem sau", "Later"};
constexpr TextPair acceptText{"Nhận đơn", "Accept"};

constexpr char cardKey[] = "co-bieu-ngu";
constexpr char emptyKey[] = "khong-bieu-ngu";
constexpr qint64 justNowBelowSeconds = 60;
constexpr int cardRadius = 18;
// Room around the drawn card for its shadow. The constructor's margins, paintBackground and
// alertGeometry all count on it, so content, surface and widget size fit together only while they
// share this value.
constexpr int shadowSpread = 6;
constexpr int badgeSize = 40;
constexpr qreal slideShare = -0.25;  // enters from a quarter of its height above its place
const QString alertTag = QStringLiteral("[orders] ");

const Order* firstWithId(const OrderList& orders, const QString& id) {
  const auto found = std::find_if(orders.begin(), orders.end(), [&id](const Order& order) { return order.id == id; });
  return found == orders.end() ? nullptr : &*found;
}

// Looser than Order::isPending, which compares exactly: a status of "pending" counts here and not
// there.
bool isPendingAnyCase(const Order& order) { return order.status.toUpper() == QLatin1String("PENDING"); }

}  // namespace

// With the alert moved from A to B while the list holds just A, still pending, A is returned and
// lastAlertOrder stays A. Once B is listed as pending it takes over; if B is listed with another
// status, neither shows. When the order shown last is itself the alert and leaves the list, the
// result is none.
std::optional<Order> currentAlertOrder(const std::optional<QString>& alertOrderId,
                                       const platform::AsyncValue<OrderList>& liveOrders,
                                       std::optional<Order>& lastAlertOrder) {
  // Forgetting the last order here also ends the fallback: after the list has been loading or
  // failed, a card comes back only when the alert's own order is listed.
  if (!alertOrderId || !liveOrders.isData() || !liveOrders.hasValue()) {
    lastAlertOrder.reset();
    return std::nullopt;
  }
  const OrderList& orders = liveOrders.value();
  const Order* match = firstWithId(orders, *alertOrderId);
  if (match && isPendingAnyCase(*match)) {
    lastAlertOrder = *match;
    return *match;
  }
  if (!match && lastAlertOrder && lastAlertOrder->id != *alertOrderId) {
    const Order* previous = firstWithId(orders, lastAlertOrder->id);
    if (previous && isPendingAnyCase(*previous)) return *previous;
  }
  lastAlertOrder.reset();
  return std::nullopt;
}

NewOrderAlertCard::NewOrderAlertCard(Order order, bool accepting, Actions actions, QWidget* parent)
    : PressableInkTile(parent), order_(std::move(order)), actions_(std::move(actions)) {
  setObjectName(QString::fromLatin1(cardKey));
  setProperty("orderId", order_.id);
  setPressScaleEnabled(false);
  const AppLocalizations& l10n = l10nOf(this);

  auto* body = new QWidget(this);
  auto* column =
      makeColumn(body, 12, QMargins(16 + shadowSpread, 14 + shadowSpread, 16 + shadowSpread, 14 + shadowSpread));
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(12);
  auto* badge = new CardBox(CardStyle{.fill = palette::accentTint, .radius = 20}, body);
  badge->setFixedSize(badgeSize, badgeSize);
  auto* badgeLayout = new QHBoxLayout(badge);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  badgeLayout->addWidget(
      new IconView(QStringLiteral("notifications_active"), 22, QColor::fromRgb(palette::accentStrong), badge), 0,
      Qt::AlignCenter);
  top->addWidget(badge, 0, Qt::AlignTop);

  auto* lines = makeColumn(nullptr, 2);
  auto* title = new ElidedLabel(l10n.text(newOrder) + alertPlaceLabel(order_, l10n), body);
  title->setObjectName(QStringLiteral("new-order-alert-title"));
  title->setMaxLines(1);
  title->setFont(appFont(15, 800));
  title->setColor(QColor::fromRgb(palette::text));
  auto* summary = new ElidedLabel(alertSummaryLine(order_, l10n), body);
  summary->setObjectName(QStringLiteral("new-order-alert-summary"));
  summary->setMaxLines(2);
  summary->setFont(appFont(13.5, 500));
  summary->setColor(QColor::fromRgb(palette::text));
  const QDateTime now = sessionTimeOf(this).clock.now();
  // An invalid creation time counts as fresh, and so does one ahead of the clock, for which secsTo
  // is negative. At 59 seconds the card says just now, at 60 it shows orderAgeText.
  const bool fresh = !order_.createdAt.isValid() || order_.createdAt.secsTo(now) < justNowBelowSeconds;
  auto* age = new ElidedLabel(fresh ? l10n.text(justNow) : orderAgeText(l10n, order_.createdAt, now), body);
  age->setObjectName(QStringLiteral("new-order-alert-age"));
  age->setMaxLines(1);
  age->setFont(appFont(12.5, 500));
  age->setColor(QColor::fromRgb(palette::mutedText));
  lines->addWidget(title);
  lines->addWidget(summary);
  lines->addWidget(age);
  top->addLayout(lines, 1);
  column->addLayout(top);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(10);
  later_ = new SecondaryButton(l10n.text(laterText), body);
  later_->setObjectName(QStringLiteral("new-order-alert-later"));
  accept_ = new PrimaryButton(l10n.text(acceptText), body);
  accept_->setObjectName(QStringLiteral("new-order-alert-accept"));
  buttons->addWidget(later_, 1);
  buttons->addWidget(accept_, 1);
  column->addLayout(buttons);
  setContent(body);

  later_->setOnPressed([this] {
    if (actions_.later) actions_.later();
  });
  accept_->setOnPressed([this] {
    if (actions_.accept) actions_.accept();
  });
  setOnPressed([this] {
    if (actions_.open) actions_.open();
  });
  // Starts from the opposite state, because setAccepting returns at once when nothing changes and
  // would otherwise skip this first set-up of the buttons.
  accepting_ = !accepting;
  setAccepting(accepting);
}

void NewOrderAlertCard::setAccepting(bool accepting) {
  if (accepting == accepting_) return;
  accepting_ = accepting;
  later_->setEnabled(!accepting);
  accept_->setEnabled(!accepting);
  if (accepting) {
    auto* ring = new ProgressRing(16, 2);
    ring->setObjectName(QStringLiteral("new-order-alert-ring"));
    ring->setColor(QColor::fromRgb(palette::onAccent));
    accept_->setChild(ring);
  } else {
    accept_->setChild(nullptr);
  }
  // The tap opens only while no Accept runs; the buttons keep their own state.
  setOnPressed(accepting ? std::function<void()>() : std::function<void()>([this] {
    if (actions_.open) actions_.open();
  }));
}

void NewOrderAlertCard::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (background_.isNull() || background_.devicePixelRatio() != ratio ||
      background_.deviceIndependentSize() != QSizeF(size())) {
    // The pixmap is sized in device pixels: 300 by 100 at a ratio of 2 gives 600 by 200. Setting
    // its ratio before painting lets paintBackground work in widget coordinates, and the fill is
    // needed because a new QPixmap starts with undefined content.
    background_ = QPixmap((QSizeF(size()) * ratio).toSize());
    background_.setDevicePixelRatio(ratio);
    background_.fill(Qt::transparent);
    QPainter p(&background_);
    paintBackground(p);
  }
  QPainter(this).drawPixmap(0, 0, background_);
}

void NewOrderAlertCard::paintBackground(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(shadowSpread, shadowSpread - 2, -shadowSpread, -shadowSpread - 2);
  p.setPen(Qt::NoPen);
  // Drawn from the widest ring inwards. The faint fills overlap, so the shadow grows darker
  // towards the card, and the shift of 3 makes it fall downwards. At i = 6 the ring reaches the
  // widget's left and right edges.
  for (int i = shadowSpread; i > 0; --i) {
    p.setBrush(QColor::fromRgba(palette::withAlpha(palette::shade, 5)));
    const QRectF ring = card.adjusted(-i, -i + 3, i, i + 3);
    p.drawRoundedRect(ring, cardRadius + i, cardRadius + i);
  }
  p.setBrush(QColor::fromRgb(palette::surface));
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.drawRoundedRect(card, cardRadius, cardRadius);
}

NewOrderAlertSwitcher::NewOrderAlertSwitcher(QWidget* parent)
    : CrossFadeSwitcher(Motion{.in = inDuration,
                               .out = reverseDurationFor(inDuration),
                               .slide = slideShare,
                               .alignment = Qt::AlignTop | Qt::AlignHCenter,
                               .fillWidth = true},
                        parent) {
  setObjectName(QStringLiteral("new-order-alert"));
}

// The empty box is a plain QWidget, so the cast gives null for it just as for no child at all.
NewOrderAlertCard* NewOrderAlertSwitcher::card() const { return qobject_cast<NewOrderAlertCard*>(child()); }

void NewOrderAlertSwitcher::showCard(NewOrderAlertCard* card) { setChild(card); }

void NewOrderAlertSwitcher::showNothing() {
  if (child() && child()->objectName() == QLatin1String(emptyKey)) return;
  auto* empty = new QWidget;
  empty->setObjectName(QString::fromLatin1(emptyKey));
  setChild(empty);
}

// The order of the steps matters: eventFilter and updateView both use switcher_, so it is created
// before the filter is installed and the first update runs.
NewOrderAlertOverlay::NewOrderAlertOverlay(QWidget* child, QWidget* parent)
    : PassThroughView(child, parent), consumer_(this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("new-order-alert-overlay"));
  switcher_ = new NewOrderAlertSwitcher(this);
  switcher_->hide();
  // While a card fades out placeAlert keeps the switcher visible, so it has to run once more at
  // the end to hide it.
  connect(switcher_->transition(), &QAbstractAnimation::finished, this, &NewOrderAlertOverlay::placeAlert);
  installEventFilter(this);
  updateView();
}

NewOrderAlertCard* NewOrderAlertOverlay::card() const { return switcher_->card(); }

// Loading and failed states, other event types and events without an order_id leave the current
// alert as it is. A later new order overwrites the id: alerts are not queued.
void NewOrderAlertOverlay::onStoreEvent(const platform::AsyncValue<WsEvent>& event) {
  if (!event.isData() || event.value().type != WsEventType::newOrder) return;
  const std::optional<QString> orderId = event.value().text("order_id");
  if (!orderId) return;
  alertOrderId_ = *orderId;
  consumer_.update();
}

void NewOrderAlertOverlay::updateView() {
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  if (!permissions.contains(QStringLiteral("orders"))) {
    // Losing the permission drops the subscription and both remembered orders, so regaining it
    // shows no alert until a new event comes.
    events_.reset();
    alertOrderId_.reset();
    lastAlertOrder_.reset();
    switcher_->showNothing();
    placeAlert();
    return;
  }
  if (!events_ || !events_->isActive()) {
    events_ = consumer_.container().listen(
        storeEventsProvider, [this](const auto&, const platform::AsyncValue<WsEvent>& next) { onStoreEvent(next); });
  }
  const std::optional<Order> order =
      currentAlertOrder(alertOrderId_, consumer_.watch(liveOrdersProvider), lastAlertOrder_);
  NewOrderAlertCard* shown = switcher_->card();
  if (!order) {
    switcher_->showNothing();
  } else if (shown && shown->order() == *order) {
    // Order's equality covers all its fields, lines included, so an order that changed in any way
    // gets a new card. For an equal one just the running state of Accept is passed on.
    shown->setAccepting(accepting_);
  } else {
    QPointer<NewOrderAlertOverlay> self(this);
    NewOrderAlertCard::Actions actions{
        .open =
            [self] {
              if (self) self->open();
            },
        .later =
            [self] {
              if (self) self->later();
            },
        .accept =
            [self] {
              if (self) platform::spawn(self->accept(), alertTag);
            },
    };
    auto* next = new NewOrderAlertCard(*order, accepting_, std::move(actions), switcher_);
    // In place and shown before the switch, so that the entry is drawn where the card will stand.
    switcher_->setGeometry(alertGeometry(next));
    switcher_->show();
    switcher_->raise();
    switcher_->showCard(next);
  }
  placeAlert();
}

void NewOrderAlertOverlay::later() {
  if (!alertOrderId_) return;
  alertOrderId_.reset();
  consumer_.update();
}

void NewOrderAlertOverlay::open() {
  NewOrderAlertCard* shown = card();
  if (!shown || accepting_) return;
  // Copied before the update, which may take the card away and its order with it.
  const QString orderId = shown->order().id;
  alertOrderId_.reset();
  consumer_.update();
  pushOrderDetail(this, orderId);
}

// Works on the order of the card shown, which can differ from alertOrderId_ while a newer order is
// not listed yet. accepting_ goes up after mayStartWork has agreed, so a refusal leaves the card
// as it was.
QCoro::Task<> NewOrderAlertOverlay::accept() {
  NewOrderAlertCard* shown = card();
  if (accepting_ || !shown) co_return;
  const QString orderId = shown->order().id;
  QPointer<NewOrderAlertOverlay> self(this);
  QPointer<platform::ProviderContainer> container = platform::providerContainerOf(this);
  if (!container) co_return;
  const bool mayGo = co_await mayStartWork(this, *container);
  // The overlay or the container may be destroyed during the wait, so both are asked again before
  // use.
  if (!mayGo || !self || !container) co_return;
  accepting_ = true;
  consumer_.update();
  const auto attempted = co_await platform::attempt(
      container->notifier(liveOrdersProvider).setOrderStatus(orderId, QStringLiteral("PREPARING")));
  // attempt hands an exception back as a value, so accepting_ is lowered after a failed request as
  // well.
  const std::exception_ptr failure = attempted.failure();
  if (!self) co_return;
  accepting_ = false;
  // A newer alert that came in meanwhile stays.
  if (!failure && alertOrderId_ == orderId) alertOrderId_.reset();
  consumer_.update();
  if (!failure) co_return;
  co_await showResultDialog(this, false, errorMessage(failure, l10nOf(this)));
}

QRect NewOrderAlertOverlay::alertGeometry(QWidget* card) const {
  // An overlay 1000 wide leaves 976, so the card's widget gets its full 472 (460 plus the shadow
  // on both sides) at x = 264; one 400 wide gives 376 at x = 12. The lower bound of 0 keeps a very
  // narrow overlay from producing a negative width.
  const int available = std::max(0, width() - 2 * sideMargin);
  const int cardWidth = std::min(NewOrderAlertCard::maxWidth + 2 * shadowSpread, available);
  const int height = card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : card->sizeHint().height();
  return {(width() - cardWidth) / 2, topMargin, cardWidth, std::max(height, card->minimumSizeHint().height())};
}

// With a card, the switcher is fitted to it and shown. With no card but a switch still running, it
// keeps its last geometry and stays visible so that the fade-out can be seen. With neither, it is
// hidden.
void NewOrderAlertOverlay::placeAlert() {
  NewOrderAlertCard* shown = switcher_->card();
  if (!shown && !switcher_->isSwitching()) {
    switcher_->hide();
    return;
  }
  if (shown) switcher_->setGeometry(alertGeometry(shown));
  switcher_->show();
  switcher_->raise();
}

bool NewOrderAlertOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Whatever the shell lays out or raises, the alert stays on top.
  if (watched == this && event->type() == QEvent::ChildAdded && switcher_ && switcher_->isVisible()) switcher_->raise();
  return PassThroughView::eventFilter(watched, event);
}

void NewOrderAlertOverlay::resizeEvent(QResizeEvent* event) {
  PassThroughView::resizeEvent(event);
  placeAlert();
}

}  // namespace corvel
