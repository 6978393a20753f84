#include "app/features/orders/order_detail_screen.h"

#include "app/auth/session_state.h"
#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/core/format/duration_format.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/math/saturating.h"
#include "app/core/net/path_segment.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "app/features/attendance/clock_in_gate.h"
#include "app/features/deliveries/delivery_messages.h"
#include "app/features/deliveries/external_url_opener.h"
#include "app/features/orders/cancel_order_sheet.h"
#include "app/features/orders/order_detail_provider.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_summary.h"
#include "app/features/orders/order_detail_texts.h"
#include "app/features/orders/order_detail_totals.h"
#include "app/features/orders/order_item_line.h"
#include "app/services/connection_banner.h"
#include "app/ui/app_fonts.h"
#include "app/ui/back_header.h"
#include "app/ui/button_label.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/divider.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/centered_loader.h"
#include "app/ui/states/error_retry_view.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/tinted_label.h"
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
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace corvel {

// ---- The detail's look ----

QLabel* detailLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, QRgb colour) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), colour, parent);
}

QVBoxLayout* shapeDetailCard(CardBox* card, const QString& key, QRgb fill, QRgb border) {
  card->setObjectName(key);
  card->setStyle(CardStyle{.fill = fill, .border = border, .radius = 14});
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(14 + 1, 12 + 1, 14 + 1, 12 + 1);  // inside the border
  layout->setSpacing(6);
  return layout;
}

QFrame* detailCard(QWidget* parent, const QString& key, QRgb fill, QRgb border) {
  auto* card = new CardBox(CardStyle{}, parent);
  shapeDetailCard(card, key, fill, border);
  return card;
}

QWidget* detailDivider(QWidget* parent) { return new Divider(Qt::Horizontal, parent, palette::outline, 1); }

// ---- OrderItemLine ----

namespace {

constexpr TextPair itemNotePrefix{"Ghi chú: ", "Note: "};

}  // namespace

QStringList nextItemStatuses(const QString& status) {
  if (status == QLatin1String("PENDING")) return {QStringLiteral("PREPARING"), QStringLiteral("CANCELLED")};
  if (status == QLatin1String("PREPARING")) return {QStringLiteral("READY"), QStringLiteral("CANCELLED")};
  return {};
}

OrderItemLine::OrderItemLine(const OrderItem& item, PickStatus pick, QWidget* parent)
    : QWidget(parent), item_(item), pick_(std::move(pick)) {
  setObjectName(QStringLiteral("order-item:") + item.id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(2);
  auto* first = new QHBoxLayout;
  quantity_ = new TintedLabel(QString(), CardStyle{.fill = detailTealTint, .radius = 6}, detailTeal, this);
  quantity_->setFont(appFont(13, 700));
  quantity_->setWordWrap(true);
  quantity_->setContentsMargins(6, 2, 6, 2);
  first->addWidget(quantity_, 0, Qt::AlignTop);
  name_ = detailLabel(QString(), this, 14);
  name_->setMaximumHeight(name_->fontMetrics().lineSpacing() * 2 + 2);
  first->addWidget(name_, 1);
  amount_ = detailLabel(QString(), this, 14, true);
  first->addWidget(amount_);
  badge_ = new StatusBadge(item.status, true, StatusKind::order, this);
  first->addWidget(badge_);
  more_ = new SecondaryButton(QString(), this);
  more_->setObjectName(QStringLiteral("order-item-menu"));
  more_->setIconName(QStringLiteral("more_vert"));
  more_->setSemanticLabel(l10nOf(this).text(order_detail_texts::itemStatusMenu));
  more_->setFixedSize(36, 36);
  // Hidden, the button keeps its room: the lines' amounts stay in one column.
  QSizePolicy policy = more_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  more_->setSizePolicy(policy);
  more_->setOnPressed([this] { popUpMenu(); });
  first->addWidget(more_);
  column->addLayout(first);
  options_ = detailLabel(QString(), this, 12, false, palette::mutedText);
  options_->setContentsMargins(36, 0, 0, 0);
  column->addWidget(options_);
  note_ = detailLabel(QString(), this, 12, false, detailAmber);
  QFont italic = note_->font();
  italic.setItalic(true);
  note_->setFont(italic);
  note_->setContentsMargins(36, 0, 0, 0);
  column->addWidget(note_);
  showItem();
}

void OrderItemLine::setItem(const OrderItem& item) {
  if (item == item_) return;
  item_ = item;
  showItem();
}

void OrderItemLine::showItem() {
  quantity_->setText(QString::number(item_.quantity) + QStringLiteral("×"));
  name_->setText(item_.name);
  amount_->setText(formatMoney(saturatingMultiply(item_.price, item_.quantity)));
  badge_->setStatus(item_.status);
  const QStringList next = nextItemStatuses(item_.status);
  more_->setEnabled(!next.isEmpty());
  more_->setVisible(!next.isEmpty());
  // A menu open over choices that no longer apply would write a step the line has left.
  if (menu_ && next != menuChoices_) menu_->close();
  QStringList names;
  for (const OrderItemOption& option : item_.options) names << option.name;
  options_->setText(names.join(QStringLiteral(", ")));
  options_->setVisible(!names.isEmpty());
  const bool noted = item_.note && !item_.note->isEmpty();
  note_->setText(noted ? l10nOf(this).text(itemNotePrefix) + *item_.note : QString());
  note_->setVisible(noted);
}

QMenu* OrderItemLine::openMenu() const { return menu_.data(); }

void OrderItemLine::popUpMenu() {
  const QStringList next = nextItemStatuses(item_.status);
  if (next.isEmpty()) return;
  if (menu_) menu_->close();
  auto* menu = new QMenu(more_);
  menu->setObjectName(QStringLiteral("order-item-status-menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const QString& status : next) {
    menu->addAction(status, this, [this, status] {
      if (pick_) pick_(item_.id, status);
    });
  }
  menuChoices_ = next;
  menu_ = menu;
  menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
}

// ---- OrderDetailTotals ----

namespace {

constexpr TextPair deliveryFee{"Phí giao hàng:", "Delivery fee:"};
constexpr TextPair subtotalLabel{"Tạm tính", "Subtotal"};
constexpr TextPair discountLabel{"Giảm giá", "Discount"};
constexpr TextPair totalLabel{"Tổng cộng", "Total"};

}  // namespace

OrderDetailTotals::OrderDetailTotals(OrderItemLine::PickStatus pick, QWidget* parent)
    : CardBox(CardStyle{}, parent), pick_(std::move(pick)) {
  QVBoxLayout* column = shapeDetailCard(this, QStringLiteral("order-totals-card"));
  lines_ = new KeyedList(this);
  lines_->setObjectName(QStringLiteral("order-item-lines"));
  lines_->setSpacing(0, 0);
  column->addWidget(lines_);
  QWidget* divider = detailDivider(this);
  divider->setObjectName(QStringLiteral("order-totals-divider"));
  column->addWidget(divider);
  shipping_ = addMoneyRow("order-shipping-fee", deliveryFee, false, palette::text);
  subtotal_ = addMoneyRow("order-subtotal", subtotalLabel, false, palette::text);
  discount_ = addMoneyRow("order-discount", discountLabel, false, detailGreen);
  total_ = addMoneyRow("order-total", totalLabel, true, palette::text);
}

OrderDetailTotals::MoneyRow OrderDetailTotals::addMoneyRow(const char* key, const TextPair& name, bool strong,
                                                           QRgb colour) {
  MoneyRow money;
  money.row = new QWidget(this);
  auto* row = new QHBoxLayout(money.row);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(detailLabel(l10nOf(this).text(name), money.row, strong ? 16 : 14, strong));
  money.value = detailLabel(QString(), money.row, strong ? 18 : 14, true, colour);
  money.value->setObjectName(QString::fromLatin1(key));
  money.value->setWordWrap(false);
  row->addWidget(money.value);
  layout()->addWidget(money.row);
  money.row->hide();
  return money;
}

void OrderDetailTotals::showLines() {
  const QList<OrderItem> shown = items_.size() > allowed_ ? items_.first(allowed_) : items_;
  setKeyedValues(
      *lines_, shown, [](const OrderItem& item) { return item.id; },
      [this](const OrderItem& item, int) { return new OrderItemLine(item, pick_, lines_); },
      [](QWidget* child, const OrderItem& item, int) { static_cast<OrderItemLine*>(child)->setItem(item); });
  if (items_.size() <= allowed_ || moreAsked_) return;
  moreAsked_ = true;
  QTimer::singleShot(0, this, [this] {
    moreAsked_ = false;
    allowed_ += linesPerTurn;
    showLines();
  });
}

void OrderDetailTotals::setOrder(const Order& order) {
  items_ = order.items;
  showLines();
  const auto show = [](MoneyRow& money, bool shown, const QString& amount) {
    money.row->setVisible(shown);
    money.value->setText(shown ? amount : QString());
  };
  show(shipping_, order.shippingFee > 0, formatMoney(order.shippingFee));
  show(subtotal_, order.subtotal > 0 && order.subtotal != order.totalAmount, formatMoney(order.subtotal));
  show(discount_, order.discountAmount > 0, QStringLiteral("\u2212") + formatMoney(order.discountAmount));
  show(total_, true, formatMoney(order.totalAmount));
}

OrderItemLine* OrderDetailTotals::lineFor(const QString& itemId) const {
  return static_cast<OrderItemLine*>(lines_->childFor(itemId));
}

// ---- OrderDetailSummary ----

OrderDetailSummary::OrderDetailSummary(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("order-detail-summary"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

void OrderDetailSummary::setOrder(const Order& order, bool withFacts) {
  Order head = order;
  head.items.clear();
  if (content_ && shown_ && shown_->first == head && shown_->second == withFacts) return;
  QWidget* next = build(order, withFacts);
  if (content_) {
    delete layout_->replaceWidget(content_, next);
    content_->hide();
    content_->deleteLater();
  } else {
    layout_->addWidget(next);
  }
  content_ = next;
  shown_ = std::pair{std::move(head), withFacts};
}

QWidget* OrderDetailSummary::build(const Order& order, bool withFacts) {
  const AppLocalizations& l10n = l10nOf(this);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* titleRow = new QHBoxLayout;
  QLabel* title = detailLabel(l10n.text(order_detail_texts::orderPrefix) + order.orderNumber, content, 20, true);
  title->setObjectName(QStringLiteral("order-detail-number"));
  titleRow->addWidget(title, 1);
  if (!order.isRemote && detailHasText(order.tableNumber)) {
    auto* table = new StatusChip(l10n.text(order_detail_texts::tablePrefix) + *order.tableNumber, ChipTone::primary, {},
                                 false, content);
    table->setObjectName(QStringLiteral("order-detail-table"));
    titleRow->addWidget(table);
  }
  column->addLayout(titleRow);

  if (order.isRemote) {
    auto* remote = new QWidget(content);
    remote->setObjectName(QStringLiteral("order-detail-remote"));
    auto* remoteColumn = new QVBoxLayout(remote);
    remoteColumn->setContentsMargins(0, 0, 0, 0);
    remoteColumn->addWidget(
        detailLabel(l10n.text(order_detail_texts::remoteCustomer), remote, 14, true, palette::accent));
    if (detailHasText(order.customerName)) {
      QString line = *order.customerName;
      if (detailHasText(order.customerPhone)) line += QStringLiteral(" · ") + *order.customerPhone;
      QLabel* name = detailLabel(line, remote);
      name->setObjectName(QStringLiteral("order-detail-customer"));
      remoteColumn->addWidget(name);
    }
    const bool located = order.customerLat && order.customerLng;
    if (located) {
      auto* map = new SecondaryButton(l10n.text(order_detail_texts::viewOnMap), remote);
      map->setObjectName(QStringLiteral("order-detail-map"));
      map->setIconName(QStringLiteral("location_on"));
      map->setOnPressed([this] {
        if (actions_.openLocation) actions_.openLocation();
      });
      remoteColumn->addWidget(map, 0, Qt::AlignLeft);
    }
    if (detailHasText(order.customerName) || detailHasText(order.customerPhone) || located) {
      auto* share = new SecondaryButton(l10n.text(order_detail_texts::sendToCourier), remote);
      share->setObjectName(QStringLiteral("order-detail-share"));
      share->setIconName(QStringLiteral("share"));
      share->setOnPressed([this] {
        if (actions_.shareWithCourier) actions_.shareWithCourier();
      });
      remoteColumn->addWidget(share, 0, Qt::AlignLeft);
    }
    column->addWidget(remote);
  }

  column->addWidget(detailLabel(formatDateTimeShort(order.createdAt), content, 13, false, palette::mutedText));
  auto* badges = new QWidget(content);
  auto* badgeFlow = new FlowLayout(badges, 8, 6);
  badgeFlow->setContentsMargins(0, 0, 0, 0);
  badgeFlow->addWidget(new StatusBadge(order.status, false, StatusKind::order, badges));
  badgeFlow->addWidget(new StatusBadge(order.paymentStatus, false, StatusKind::payment, badges));
  badgeFlow->addWidget(new StatusChip(orderAgeText(l10n, order.createdAt) + l10n.text(order_detail_texts::agoSuffix),
                                      ChipTone::neutral, {}, false, badges));
  column->addWidget(badges);

  if (order.zaloVerifiedId && detailHasText(order.sessionId)) {
    if (!order.zaloVerifiedId->isEmpty()) {
      QFrame* zalo = detailCard(content, QStringLiteral("zalo-verified"));
      auto* row = new QHBoxLayout;
      row->addWidget(new IconView(QStringLiteral("verified_user"), 22, QColor::fromRgb(palette::accent), zalo));
      auto* texts = new QVBoxLayout;
      const QString name = order.zaloVerifiedName.value_or(QString());
      QLabel* who =
          detailLabel(name.isEmpty() ? l10n.text(order_detail_texts::zaloVerified)
                                     : l10n.text(order_detail_texts::zaloVerified) + QStringLiteral(": ") + name,
                      zalo, 14, true);
      texts->addWidget(who);
      texts->addWidget(detailLabel(l10n.text(order_detail_texts::zaloIdPrefix) + *order.zaloVerifiedId, zalo, 13, false,
                                   palette::mutedText));
      row->addLayout(texts, 1);
      auto* copy = new SecondaryButton(QString(), zalo);
      copy->setObjectName(QStringLiteral("zalo-copy"));
      copy->setIconName(QStringLiteral("content_copy"));
      copy->setToolTip(l10n.text(order_detail_texts::zaloCopy));
      copy->setOnPressed([this] {
        if (actions_.copyZaloId) actions_.copyZaloId();
      });
      row->addWidget(copy);
      static_cast<QVBoxLayout*>(zalo->layout())->addLayout(row);
      column->addWidget(zalo);
    } else {
      QLabel* unverified =
          detailLabel(l10n.text(order_detail_texts::zaloUnverified), content, 13, false, palette::mutedText);
      unverified->setObjectName(QStringLiteral("zalo-unverified"));
      column->addWidget(unverified);
    }
  }

  if (withFacts) {
    QFrame* info = detailCard(content, QStringLiteral("order-info-table"));
    auto addRow = [&](const TextPair& name, const QString& value) {
      auto* row = new QHBoxLayout;
      QLabel* key = detailLabel(l10n.text(name), info, 13, false, palette::mutedText);
      key->setFixedWidth(120);
      row->addWidget(key);
      row->addWidget(detailLabel(value, info, 13, true), 1);
      static_cast<QVBoxLayout*>(info->layout())->addLayout(row);
    };
    addRow(order_detail_texts::timeLabel, formatDateTimeShort(order.createdAt));
    addRow(order_detail_texts::channelLabel, orderChannelLabel(order, l10n));
    if (!order.processedBy.isEmpty()) addRow(order_detail_texts::handledBy, order.processedBy);
    if (!order.paymentMethod.isEmpty())
      addRow(order_detail_texts::paymentLabel, orderPaymentMethodLabel(order.paymentMethod, l10n));
    column->addWidget(info);
  }

  if (order.status == QLatin1String("CANCELLED")) {
    QFrame* reason = detailCard(content, QStringLiteral("cancellation-reason-card"), detailRedTint, detailRedTint);
    auto* reasonColumn = static_cast<QVBoxLayout*>(reason->layout());
    auto* head = new QHBoxLayout;
    head->addWidget(new IconView(QStringLiteral("block"), 18, QColor::fromRgb(detailRed), reason));
    head->addWidget(detailLabel(l10n.text(order_detail_texts::cancellationReason), reason, 14, true, detailRed), 1);
    reasonColumn->addLayout(head);
    if (const std::optional<OrderCancelReasonCode> code = cancelReasonFromCode(order.cancelReasonCode)) {
      auto* chip = new StatusChip(cancelReasonLabel(*code, l10n), ChipTone::destructive, {}, false, reason);
      chip->setObjectName(QStringLiteral("cancellation-reason-chip"));
      reasonColumn->addWidget(chip, 0, Qt::AlignLeft);
    } else if (order.cancelReason.isEmpty()) {
      QLabel* none = detailLabel(l10n.text(order_detail_texts::noReason), reason, 13, false, palette::mutedText);
      none->setObjectName(QStringLiteral("cancellation-no-reason"));
      reasonColumn->addWidget(none);
    }
    if (!order.cancelReason.isEmpty()) {
      QLabel* free = detailLabel(order.cancelReason, reason, 13);
      free->setObjectName(QStringLiteral("cancellation-reason-text"));
      reasonColumn->addWidget(free);
    }
    column->addWidget(reason);
  }
  return content;
}

// ---- OrderDetailScreen and OrderDetailView ----

namespace {

const QString detailLogTag = QStringLiteral("[orders] ");

QCoro::Task<> awaitDetailOrder(QPointer<platform::ProviderContainer> container, QString orderId) {
  if (!container) co_return;
  (void)co_await container->future(orderDetailProvider(orderId));
}

}  // namespace

std::optional<OrderStatusAction> nextOrderStatusAction(const QString& status) {
  if (status == QLatin1String("PENDING"))
    return OrderStatusAction{order_detail_texts::startPreparing, QStringLiteral("PREPARING")};
  if (status == QLatin1String("PREPARING"))
    return OrderStatusAction{order_detail_texts::markReady, QStringLiteral("READY")};
  if (status == QLatin1String("READY"))
    return OrderStatusAction{order_detail_texts::complete, QStringLiteral("COMPLETED")};
  return std::nullopt;
}

QList<OrderActionKind> orderActionButtons(const Order& order, bool canPayments) {
  QList<OrderActionKind> buttons;
  if (!canPayments) return buttons;
  if (order.paymentStatus != QLatin1String("PAID") && order.status != QLatin1String("CANCELLED")) {
    buttons << OrderActionKind::collectCash;
  }
  if (order.status == QLatin1String("PENDING") || order.status == QLatin1String("PREPARING")) {
    buttons << OrderActionKind::cancel;
  }
  return buttons;
}

bool orderHasActions(const Order& order, bool canOrders, bool canPayments) {
  if (order.status == QLatin1String("CANCELLED")) return false;
  return (canOrders && order.status != QLatin1String("COMPLETED")) ||
         (canPayments && order.paymentStatus != QLatin1String("PAID"));
}

QString orderChannelLabel(const Order& order, const AppLocalizations& texts) {
  if (order.isRemote) return texts.text(order_detail_texts::deliveryChannel);
  if (!detailHasText(order.tableNumber)) return texts.text(order_detail_texts::counterChannel);
  return texts.text(order_detail_texts::tablePrefix) + *order.tableNumber;
}

QString orderPaymentMethodLabel(const QString& method, const AppLocalizations& texts) {
  const QString upper = method.toUpper();
  if (upper == QLatin1String("CASH")) return texts.text(order_detail_texts::cashMethod);
  if (upper == QLatin1String("TRANSFER") || upper == QLatin1String("BANK_TRANSFER"))
    return texts.text(order_detail_texts::transferMethod);
  return method;
}

QString courierShareText(const Order& order, const AppLocalizations& texts) {
  QStringList lines{texts.text(order_detail_texts::orderPrefix) + order.orderNumber};
  if (detailHasText(order.customerName))
    lines << texts.text(order_detail_texts::customerLine) + QStringLiteral(": ") + *order.customerName;
  if (detailHasText(order.customerPhone))
    lines << texts.text(order_detail_texts::phoneLine) + QStringLiteral(": ") + *order.customerPhone;
  if (order.customerLat && order.customerLng) {
    lines << texts.text(order_detail_texts::locationLine) + QStringLiteral(": ") +
                 mapSearchLink(*order.customerLat, *order.customerLng);
  }
  return lines.join(u'\n');
}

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
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  auto* refresh = new RefreshButton(header, [container, id = orderId_] { return awaitDetailOrder(container, id); });
  refresh->setObjectName(QStringLiteral("order-detail-refresh"));
  headerRow->addWidget(refresh);
  column->addWidget(header);
  column->addWidget(new ConnectionBanner(this));
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body_, 1);
  updateView();
}

void OrderDetailScreen::showBody(QWidget* body, const QString& key) {
  if (key == shownKey_ && shown_) {
    delete body;
    return;
  }
  if (shown_ == view_) view_ = nullptr;
  delete shown_;
  shown_ = body;
  shownKey_ = key;
  body_->addWidget(body);
}

void OrderDetailScreen::updateView() {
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
  auto* loading = new CenteredLoader(0, this);
  loading->setObjectName(QStringLiteral("order-detail-loading"));
  showBody(loading, QStringLiteral("loading"));
}

OrderDetailView::OrderDetailView(QString orderId, QWidget* parent) : QWidget(parent), orderId_(std::move(orderId)) {
  setObjectName(QStringLiteral("order-detail-view"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  if (QWidget* top = parent ? parent->window() : nullptr) top->installEventFilter(this);
}

void OrderDetailView::setOrder(const Order& order, bool canOrders, bool canPayments) {
  if (frame_ && order == order_ && canOrders == canOrders_ && canPayments == canPayments_) return;
  order_ = order;
  canOrders_ = canOrders;
  canPayments_ = canPayments;
  rebuild();
}

bool OrderDetailView::wide() const { return window()->width() >= OrderDetailScreen::twoColumnWidth; }

bool OrderDetailView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == window() && builtWide_ != wide()) rebuild();
  return QWidget::eventFilter(watched, event);
}

void OrderDetailView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  window()->installEventFilter(this);
  if (builtWide_ != wide()) rebuild();
}

void OrderDetailView::refill() {
  showOrderInContent();
  QWidget* next = buildActionBar();
  if (actionBar_) {
    delete actionHost_->replaceWidget(actionBar_, next);
    actionBar_->hide();
    actionBar_->deleteLater();
  } else {
    actionHost_->insertWidget(0, next);
  }
  actionBar_ = next;
}

void OrderDetailView::rebuild() {
  const bool twoColumns = wide();
  const bool withActionBar = twoColumns || orderHasActions();
  if (frame_ && builtWide_ == twoColumns && builtActionBar_ == withActionBar && actionHost_) {
    refill();
    return;
  }
  builtWide_ = twoColumns;
  builtActionBar_ = withActionBar;
  actionHost_ = nullptr;
  actionBar_ = nullptr;
  if (frame_) {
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
  scroll_ = scroll;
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
    sideColumn->addStretch(1);
    actionHost_ = sideColumn;
    row->addWidget(side);
    return;
  }
  auto* column = new QVBoxLayout(frame_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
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
  if (busy_) {
    auto* loader = new CenteredLoader(0, bar);
    loader->setObjectName(QStringLiteral("order-action-busy"));
    column->addWidget(loader);
    return bar;
  }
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
      auto* button =
          new SecondaryButton(l10n.text(cash ? order_detail_texts::collectCash : order_detail_texts::cancelOrder), bar);
      button->setObjectName(cash ? QStringLiteral("order-collect-cash") : QStringLiteral("order-cancel"));
      button->setIconName(cash ? QStringLiteral("payments") : QStringLiteral("close"));
      button->setBackground(QColor::fromRgb(cash ? detailTealTint : detailRedTint));
      button->setBorderColor(QColor::fromRgb(cash ? detailTealTint : detailRedTint));
      button->setForeground(QColor::fromRgb(cash ? detailTeal : detailRed));
      // Two buttons share a narrow column: a smaller label fits where the usual one would be cut.
      button->setHorizontalPadding(8);
      button->label()->setIconSize(16);
      QFont small = button->font();
      small.setPixelSize(12);
      small.setWeight(QFont::Bold);
      button->label()->setTextFont(small);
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

QCoro::Task<> OrderDetailView::changeOrderStatus(QString target) {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await ensureClockedIn(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  // The page may go while the write runs: what is needed after it is copied first.
  const QString orderId = orderId_;
  busy_ = true;
  rebuild();
  try {
    co_await guarded->notifier(orderDetailProvider(orderId)).setStatus(target);
    if (guarded) guarded->refresh(orderDetailProvider(orderId));
  } catch (...) {
    if (self) showOrderActionError(std::current_exception());
  }
  if (!self) co_return;
  busy_ = false;
  rebuild();
}

QCoro::Task<> OrderDetailView::changeItemStatus(QString itemId, QString target) {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await ensureClockedIn(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  try {
    co_await guarded->notifier(orderDetailProvider(orderId_)).setItemStatus(itemId, target);
  } catch (...) {
    if (self) showOrderActionError(std::current_exception());
  }
}

namespace {

QCoro::Task<> cancelDetailOrder(QPointer<platform::ProviderContainer> container, QString orderId,
                                CancelOrderChoice choice) {
  if (!container) co_return;
  co_await container->notifier(orderDetailProvider(orderId)).cancel(std::move(choice));
}

}  // namespace

QCoro::Task<> OrderDetailView::confirmCancelOrder() {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await ensureClockedIn(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  const std::optional<QString> title =
      l10nOf(this).text(order_detail_texts::cancelTitlePrefix) + order_.orderNumber + u'?';
  const CancelOrderSubmit submit = [guarded, id = orderId_](CancelOrderChoice choice) {
    return cancelDetailOrder(guarded, id, std::move(choice));
  };
  QCoro::Task<std::optional<bool>> sheet = showCancelOrderSheet(this, submit, title);
  const std::optional<bool> cancelled = co_await std::move(sheet);
  if (cancelled.value_or(false) && self && guarded) guarded->refresh(orderDetailProvider(orderId_));
}

QCoro::Task<> OrderDetailView::collectCashForOrder() {
  const QPointer<OrderDetailView> self(this);
  platform::ProviderContainer& container = consumer_.container();
  const QPointer<platform::ProviderContainer> guarded(&container);
  const bool clockedIn = co_await ensureClockedIn(this, container);
  if (!clockedIn || !self || !guarded) co_return;
  platform::Router* router = platform::Router::of(this);
  if (!router) co_return;
  QCoro::Task<QVariant> pushed = router->push(QStringLiteral("/payments/collect/") + pathSegment(orderId_));
  (void)co_await std::move(pushed);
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
  if (!order_.customerLat || !order_.customerLng) return;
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
