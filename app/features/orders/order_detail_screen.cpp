/*
 * Shows one order under a fixed header and connection banner, with a body that is the order view,
 * an error or a loader. The consumer calls updateView when a watched value changes; it picks the
 * body from the order's state and hands it to showBody, which owns the swap. The order view is
 * kept and fed through setOrder for as long as data stays on show, and built anew after an error
 * or loader has replaced it.
 */
#include "app/features/orders/order_detail_screen.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_texts.h"
#include "app/features/orders/order_detail_view.h"
#include "app/services/connection_banner.h"
#include "app/ui/back_header.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace corvel {

OrderDetailScreen::OrderDetailScreen(QString orderId, QWidget* parent) : QWidget(parent), orderId_(std::move(orderId)) {
  setObjectName(QStringLiteral("order-detail-screen"));
  const AppLocalizations& l10n = l10nOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget(this);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(8, 8, 8, 8);
  auto* back = new SecondaryButton(QString(), header);
  back->setObjectName(QStringLiteral("order-detail-back"));
  back->setIconName(QStringLiteral("arrow_back"));
  back->setSemanticLabel(l10n.text(order_detail_texts::back));
  back->setOnPressed([this] { leaveScreen(this, QStringLiteral("/orders")); });
  headerRow->addWidget(back);
  headerRow->addWidget(detailLabel(l10n.text(order_detail_texts::detailTitle), header, 18, true), 1);
  // The refresh action holds a guarded pointer and its own copy of the id, so it uses neither the
  // screen nor a container that has since been destroyed.
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  auto* refresh = new RefreshButton(header, [container, id = orderId_] { return awaitDetailOrder(container, id); });
  refresh->setObjectName(QStringLiteral("order-detail-refresh"));
  headerRow->addWidget(refresh);
  column->addWidget(header);
  column->addWidget(new ConnectionBanner(this));
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body_, 1);
  // Comes last because showBody adds the first body to body_, which has to exist by then.
  updateView();
}

void OrderDetailScreen::showBody(QWidget* body, const QString& key) {
  // The caller has already built the new body as a child of the screen, so the duplicate is
  // deleted here, or it would stay as a stray child. The same error message twice thus keeps the
  // view on show.
  if (key == shownKey_ && shown_) {
    delete body;
    return;
  }
  // Cleared before the delete, so that updateView builds a new order view next time and does not
  // call setOrder on a destroyed one.
  if (shown_ == view_) view_ = nullptr;
  delete shown_;
  shown_ = body;
  shownKey_ = key;
  body_->addWidget(body);
}

void OrderDetailScreen::updateView() {
  // Both values are watched before any return, so a change of permissions is followed whichever
  // body is showing.
  const platform::AsyncValue<Order> order = consumer_.watch(orderDetailProvider(orderId_));
  const PermissionSet permissions = consumer_.watch(permissionsProvider);
  // A reload that failed shows its error, over an order held too: the actions of a stale order
  // would write over what the server holds now. While it reloads, the order shown stays.
  if (order.hasValue() && !(order.hasError() && !order.isLoading())) {
    if (!view_) {
      auto* view = new OrderDetailView(orderId_, this);
      showBody(view, QStringLiteral("data"));
      view_ = view;
    }
    // Runs for a reused view as well as a new one, so new permissions reach it even when the order
    // is the same.
    view_->setOrder(order.value(), permissions.contains(QStringLiteral("orders")),
                    permissions.contains(QStringLiteral("payments")));
    return;
  }
  if (order.hasError() && !order.isLoading()) {
    const QString message = errorMessage(order.error(), l10nOf(this));
    auto* failed = new ErrorRetryView(message, {}, std::nullopt, this);
    failed->setObjectName(QStringLiteral("order-detail-error"));
    showBody(failed, QStringLiteral("error:") + message);
    return;
  }
  // Reached when there is neither an order to show nor a settled error, which includes a retry
  // after a first fetch that failed.
  auto* loading = new CenteredLoader(0, this);
  loading->setObjectName(QStringLiteral("order-detail-loading"));
  showBody(loading, QStringLiteral("loading"));
}

}  // namespace corvel
