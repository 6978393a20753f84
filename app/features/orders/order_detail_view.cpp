/*
 * Lays out a loaded order and runs the actions on it. setOrder stores the order and the two
 * permissions and calls rebuild, which either refills the standing frame or builds a new one with
 * one or two columns. The action bar is made afresh each time from the order, the permissions and
 * busy_. Its buttons start coroutines that first ask mayStartWork, then write through the order's
 * provider or open a sheet or page. The view or the container can go at each wait, so both are
 * held by QPointer and checked afterwards.
 */
#include "app/features/orders/order_detail_view.h"

#include "app/core/config/map_search_link.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/net/path_segment.h"
#include "app/core/platform_services/external_url_opener.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/features/orders/cancel_order_sheet.h"
#include "app/features/orders/order_action_button.h"
#include "app/features/orders/order_detail_labels.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/orders/order_detail_screen.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_summary.h"
#include "app/features/orders/order_detail_texts.h"
#include "app/features/orders/order_detail_totals.h"
#include "app/shell/work_gate.h"
#include "app/ui/divider.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/refreshable_scroll.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"
#include "platform/services/platform_registry.h"
#include "platform/services/sharing.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace corvel {
namespace {

const QString detailLogTag = QStringLiteral("[orders] ");

// A free coroutine with its parameters by value, so it depends on neither the view nor the sheet's
// callback staying alive. A container that is already gone ends it with nothing written; a failed
// write throws to whoever awaits it.
QCoro::Task<> cancelDetailOrder(QPointer<platform::ProviderContainer> container, QString orderId,
                                CancelOrderChoice choice) {
  if (!container) co_return;
  co_await container->notifier(orderDetailProvider(orderId)).cancel(std::move(choice));
}

}  // namespace

// Needs no view, so a pull under way can finish after the page has closed. It completes at once
// when the container is gone.
QCoro::Task<> awaitDetailOrder(QPointer<platform::ProviderContainer> container, QString orderId) {
  if (!container) co_return;
  (void)co_await container->future(orderDetailProvider(orderId));
}

OrderDetailView::OrderDetailView(QString orderId, QWidget* parent) : QWidget(parent), orderId_(std::move(orderId)) {
  setObjectName(QStringLiteral("order-detail-view"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  if (QWidget* top = parent ? parent->window() : nullptr) top->installEventFilter(this);
}

void OrderDetailView::setOrder(const Order& order, bool canOrders, bool canPayments) {
  // The frame_ test lets the first call build even if the order and permissions equal the
  // defaults. After that, an equal order leaves the widgets untouched.
  if (frame_ && order == order_ && canOrders == canOrders_ && canPayments == canPayments_) return;
  order_ = order;
  canOrders_ = canOrders;
  canPayments_ = canPayments;
  rebuild();
}

bool OrderDetailView::wide() const { return window()->width() >= OrderDetailScreen::twoColumnWidth; }

bool OrderDetailView::eventFilter(QObject* watched, QEvent* event) {
  // Rebuilds only when the width crosses the two-column limit, not on each resize step. The window
  // test matters because a window the view has since left may still carry this filter. The event
  // is never swallowed.
  if (event->type() == QEvent::Resize && watched == window() && builtWide_ != wide()) rebuild();
  return QWidget::eventFilter(watched, event);
}

void OrderDetailView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The view may have been put into another window since construction. Qt does not double a filter
  // installed twice on the same object, so repeating this is harmless, and the check below catches
  // a width change missed while hidden.
  window()->installEventFilter(this);
  if (builtWide_ != wide()) rebuild();
}

void OrderDetailView::refill() {
  showOrderInContent();
  QWidget* next = buildActionBar();
  if (actionBar_) {
    // replaceWidget hands back the old layout item, which the caller must delete. That does not
    // delete the old bar itself, so it is hidden and released separately.
    delete actionHost_->replaceWidget(actionBar_, next);
    actionBar_->hide();
    // Deferred because a button inside this bar may be the one whose press is still being handled.
    actionBar_->deleteLater();
  } else {
    actionHost_->insertWidget(0, next);
  }
  actionBar_ = next;
}

// Refills when the column count and the presence of an action bar are unchanged and a host for the
// bar exists; otherwise it replaces the whole frame. For example, a narrow order that loses its
// last action no longer needs the bar's divider and padding, so the frame is built again.
void OrderDetailView::rebuild() {
  const bool twoColumns = wide();
  const bool withActionBar = twoColumns || orderHasActions();
  if (frame_ && builtWide_ == twoColumns && builtActionBar_ == withActionBar && actionHost_) {
    refill();
    return;
  }
  builtWide_ = twoColumns;
  builtActionBar_ = withActionBar;
  // Both point into the frame about to be released, and in one column without actions nothing
  // below sets them again.
  actionHost_ = nullptr;
  actionBar_ = nullptr;
  if (frame_) {
    // Hidden at once so that the old and new frames are never seen together, and deleted later
    // because the call may come from a widget inside it.
    frame_->hide();
    frame_->deleteLater();
  }
  frame_ = new QWidget(this);
  layout_->addWidget(frame_);
  auto* scroll = new QScrollArea(frame_);
  scroll->setObjectName(QStringLiteral("order-detail-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(buildContent());
  if (twoColumns) {
    auto* row = new QHBoxLayout(frame_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(scroll, 1);
    row->addWidget(new Divider(Qt::Vertical, frame_, palette::outline, 1));
    auto* side = new QWidget(frame_);
    side->setObjectName(QStringLiteral("order-detail-side"));
    side->setFixedWidth(OrderDetailScreen::actionColumnWidth - 1);  // beside its 1 px line
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(12, 16, 12, 16);
    actionBar_ = buildActionBar();
    sideColumn->addWidget(actionBar_);
    // Keeps the bar at the top of the column; refill puts a new bar in the same place.
    sideColumn->addStretch(1);
    actionHost_ = sideColumn;
    row->addWidget(side);
    return;
  }
  auto* column = new QVBoxLayout(frame_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  // The callback holds the container and a copy of the id instead of the view, so it stays valid
  // if the view goes first.
  auto* refreshable = new RefreshableScroll(
      scroll, [container, id = orderId_] { return awaitDetailOrder(container, id); }, frame_);
  column->addWidget(refreshable, 1);
  if (orderHasActions()) {
    column->addWidget(detailDivider(frame_));
    auto* bar = new QWidget(frame_);
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(16, 12, 16, 16);
    actionBar_ = buildActionBar();
    barColumn->addWidget(actionBar_);
    actionHost_ = barColumn;
    column->addWidget(bar);
  }
}

QWidget* OrderDetailView::buildContent() {
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("order-detail-content"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  // The callbacks handed to the sections below test this pointer, so a late call after the view
  // has gone does nothing.
  const QPointer<OrderDetailView> self(this);
  OrderDetailSummary::Actions actions;
  actions.openLocation = [self] {
    if (self) self->openOrderLocation();
  };
  actions.shareWithCourier = [self] {
    if (self) self->shareWithCourier();
  };
  actions.copyZaloId = [self] {
    if (self) self->copyZaloId();
  };
  summary_ = new OrderDetailSummary(std::move(actions), content);
  column->addWidget(summary_);
  totals_ = new OrderDetailTotals(
      [self](const QString& itemId, const QString& status) {
        if (self) platform::spawn(self->changeItemStatus(itemId, status), detailLogTag);
      },
      content);
  column->addWidget(totals_);
  noteTitle_ = detailLabel(l10nOf(this).text(order_detail_texts::customerNote), content, 13, false, palette::mutedText);
  column->addWidget(noteTitle_);
  noteCard_ = detailCard(content, QStringLiteral("order-customer-note"));
  noteText_ = detailLabel(QString(), noteCard_);
  noteCard_->layout()->addWidget(noteText_);
  column->addWidget(noteCard_);
  column->addStretch(1);
  showOrderInContent();
  return content;
}

void OrderDetailView::showOrderInContent() {
  // The order's facts take their place in the summary exactly when no action is left.
  summary_->setOrder(order_, !orderHasActions());
  totals_->setOrder(order_);
  const bool noted = !order_.note.isEmpty();
  noteTitle_->setVisible(noted);
  noteCard_->setVisible(noted);
  noteText_->setText(noted ? QStringLiteral("\u201C") + order_.note + QStringLiteral("\u201D") : QString());
}

QWidget* OrderDetailView::buildActionBar() {
  const AppLocalizations& l10n = l10nOf(this);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("order-action-bar"));
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // While a status write runs, the loader replaces all the buttons, so a second action cannot be
  // started from this bar.
  if (busy_) {
    auto* loader = new CenteredLoader(0, bar);
    loader->setObjectName(QStringLiteral("order-action-busy"));
    column->addWidget(loader);
    return bar;
  }
  // Set by each part that adds something, the paid note included. A paid order with no buttons
  // therefore shows the note alone, and an unpaid one shows the "no actions" text.
  bool any = false;
  if (canOrders_ && order_.status != QLatin1String("CANCELLED")) {
    if (const std::optional<OrderStatusAction> next = nextOrderStatusAction(order_.status)) {
      auto* button = new PrimaryButton(l10n.text(next->label), bar);
      button->setObjectName(QStringLiteral("order-status-button"));
      button->setBackground(QColor::fromRgb(detailTeal));
      button->setOnPressed([this, target = next->target] { platform::spawn(changeOrderStatus(target), detailLogTag); });
      column->addWidget(button);
      any = true;
    }
  }
  const QList<OrderActionKind> kinds = orderActionButtons(order_, canPayments_);
  if (!kinds.isEmpty()) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (const OrderActionKind kind : kinds) {
      const bool cash = kind == OrderActionKind::collectCash;
      auto* button = new OrderActionButton(
          l10n.text(cash ? order_detail_texts::collectCash : order_detail_texts::cancelOrder),
          cash ? QStringLiteral("payments") : QStringLiteral("close"), cash ? detailTealTint : detailRedTint,
          cash ? detailTeal : detailRed, bar);
      button->setObjectName(cash ? QStringLiteral("order-collect-cash") : QStringLiteral("order-cancel"));
      if (cash) {
        button->setOnPressed([this] { platform::spawn(collectCashForOrder(), detailLogTag); });
      } else {
        button->setOnPressed([this] { platform::spawn(confirmCancelOrder(), detailLogTag); });
      }
      row->addWidget(button, 1);
    }
    column->addLayout(row);
    any = true;
  }
  if (order_.paymentStatus == QLatin1String("PAID")) {
    auto* note = new QWidget(bar);
    note->setObjectName(QStringLiteral("payment-received-note"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new IconView(QStringLiteral("check_circle"), 20, QColor::fromRgb(detailGreen), note));
    row->addWidget(detailLabel(l10n.text(order_detail_texts::paymentReceived), note, 14, true, detailGreen), 1);
    column->addWidget(note);
    any = true;
  }
  if (!any) {
    QLabel* none = detailLabel(l10n.text(order_detail_texts::noActions), bar, 14, false, palette::mutedText);
    none->setObjectName(QStringLiteral("order-no-actions"));
    column->addWidget(none);
  }
  return bar;
}

// Shows the loader from the moment the clock-in check passes until the write ends, whether it
// succeeds or throws. The target is taken by value because the button that supplied it is deleted
// by the first rebuild.
QCoro::Task<> OrderDetailView::changeOrderStatus(QString target) {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await mayStartWork(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  // The page may go while the write runs: what is needed after it is copied first.
  const QString orderId = orderId_;
  busy_ = true;
  rebuild();
  try {
    co_await guarded->notifier(orderDetailProvider(orderId)).setStatus(target);
    // Runs even when the view has gone, so other readers of this order get the new state; that is
    // why the id was copied beforehand.
    if (guarded) guarded->refresh(orderDetailProvider(orderId));
  } catch (...) {
    if (self) showOrderActionError(std::current_exception());
  }
  if (!self) co_return;
  busy_ = false;
  rebuild();
}

// Unlike changeOrderStatus, this neither sets busy_ nor asks for a refresh, so the buttons stay
// usable during the write.
QCoro::Task<> OrderDetailView::changeItemStatus(QString itemId, QString target) {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await mayStartWork(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  try {
    co_await guarded->notifier(orderDetailProvider(orderId_)).setItemStatus(itemId, target);
  } catch (...) {
    if (self) showOrderActionError(std::current_exception());
  }
}
QCoro::Task<> OrderDetailView::confirmCancelOrder() {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await mayStartWork(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  const std::optional<QString> title =
      l10nOf(this).text(order_detail_texts::cancelTitlePrefix) + order_.orderNumber + u'?';
  // Captures no view pointer, as the sheet may call it at a time of its own choosing.
  const CancelOrderSubmit submit = [guarded, id = orderId_](CancelOrderChoice choice) {
    return cancelDetailOrder(guarded, id, std::move(choice));
  };
  QCoro::Task<std::optional<bool>> sheet = showCancelOrderSheet(this, submit, title);
  const std::optional<bool> cancelled = co_await std::move(sheet);
  // An empty result counts as not cancelled, so the order is fetched again only after a definite
  // true.
  if (cancelled.value_or(false) && self && guarded) guarded->refresh(orderDetailProvider(orderId_));
}

QCoro::Task<> OrderDetailView::collectCashForOrder() {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await mayStartWork(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  platform::Router* router = platform::Router::of(this);
  if (!router) co_return;
  QCoro::Task<QVariant> pushed = router->push(QStringLiteral("/payments/collect/") + pathSegment(orderId_));
  (void)co_await std::move(pushed);
  // The page's result is ignored and the order is fetched again whatever it was, since a payment
  // may have been taken there.
  if (self && guarded) guarded->refresh(orderDetailProvider(orderId_));
}

void OrderDetailView::showOrderActionError(std::exception_ptr failure) {
  showToast(this, errorMessage(failure, l10nOf(this)), false);
}

void OrderDetailView::shareWithCourier() {
  const AppLocalizations& l10n = l10nOf(this);
  platform::PlatformRegistry* registry = consumer_.read(platformRegistryProvider);
  if (!registry) return;
  registry->get<platform::Sharing>().shareText(courierShareText(order_, l10n));
  showToast(this, l10n.text(order_detail_texts::sentToCourier), true);
}

void OrderDetailView::openOrderLocation() {
  // Both coordinates must be present. The test is for presence, not value, so a coordinate of 0
  // still opens the map.
  if (!order_.customerLat || !order_.customerLng) return;
  // Failing to open the map is swallowed: the order stays usable and no message appears.
  try {
    const ExternalUrlOpener open = consumer_.read(externalUrlOpenerProvider);
    if (open) (void)open(QUrl(mapSearchLink(*order_.customerLat, *order_.customerLng)));
  } catch (...) {
  }
}

void OrderDetailView::copyZaloId() {
  if (!order_.zaloVerifiedId) return;
  QApplication::clipboard()->setText(*order_.zaloVerifiedId);
  showToast(this, l10nOf(this).text(order_detail_texts::zaloCopied), true);
}

}  // namespace corvel
