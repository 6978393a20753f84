/*
 * Builds the head of the order detail as one content widget: title, remote customer, badges,
 * verification, facts and cancellation reason. setOrder compares the new order, less its lines,
 * with the one last shown and does nothing if they match; otherwise build makes the whole content
 * afresh and setOrder swaps it in. Button presses go out through the callbacks in actions_, so the
 * summary itself opens, sends and copies nothing.
 */
#include "app/features/orders/order_detail_summary.h"

#include "app/core/format/date_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/orders/cancel_order_sheet.h"
#include "app/core/format/duration_format.h"
#include "app/features/orders/order_detail_labels.h"
#include "app/features/orders/order_detail_style.h"
#include "app/features/orders/order_detail_texts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/secondary_button.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

OrderDetailSummary::OrderDetailSummary(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("order-detail-summary"));
  // Holds one content widget at a time; setOrder adds the first and replaces it from then on.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
}

void OrderDetailSummary::setOrder(const Order& order, bool withFacts) {
  // The order less its lines: clear() would give the copy a buffer as large as the lines'.
  Order head = order;
  // With the lines left out of the comparison, an event that only changes a line's status does not
  // rebuild the summary, while a new payment status does.
  head.items = {};
  if (content_ && shown_ && shown_->first == head && shown_->second == withFacts) return;
  QWidget* next = build(order, withFacts);
  if (content_) {
    // replaceWidget hands back the old layout item, which the caller then owns, and does not
    // delete the widget in it. Hence the item is deleted here and the widget separately below.
    delete layout_->replaceWidget(content_, next);
    content_->hide();
    // Deletion waits for the event loop, since this call may come from a press on a button inside
    // the old content. Until then the old widget is still a child of the summary, so it is hidden
    // to keep it from showing along with the new one.
    content_->deleteLater();
  } else {
    layout_->addWidget(next);
  }
  content_ = next;
  // Stored only after the swap, as the record of what is on screen. withFacts is part of it, so
  // switching the facts on or off rebuilds even for an equal order.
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
  // The stretch gives the title the spare width and pushes the table chip to the end of the row.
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
    // Either coordinate alone is no location: it gives no map button and does not count towards
    // the share button below.
    const bool located = order.customerLat && order.customerLng;
    if (located) {
      auto* map = new SecondaryButton(l10n.text(order_detail_texts::viewOnMap), remote);
      map->setObjectName(QStringLiteral("order-detail-map"));
      map->setIconName(QStringLiteral("location_on"));
      // The callback is looked up at the press, and one that was not supplied makes the press do
      // nothing. Capturing this is sound because the button is a descendant of the summary and
      // goes with it.
      map->setOnPressed([this] {
        if (actions_.openLocation) actions_.openLocation();
      });
      // The alignment keeps the button at its own width; without it the column would stretch it
      // from edge to edge.
      remoteColumn->addWidget(map, 0, Qt::AlignLeft);
    }
    // Any one of the three is enough, because courierShareText leaves out the lines it has no data
    // for. A remote order with none of them gets no button, as only its number would be sent.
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

  // There are three outcomes. Without an id field or a session nothing is shown; a session with an
  // empty id shows the unverified line; a session with a filled id shows the card with the copy
  // button.
  if (order.zaloVerifiedId && detailHasText(order.sessionId)) {
    if (!order.zaloVerifiedId->isEmpty()) {
      QFrame* zalo = detailCard(content, QStringLiteral("zalo-verified"));
      auto* row = new QHBoxLayout;
      row->addWidget(new IconView(QStringLiteral("verified_user"), 22, QColor::fromRgb(palette::accent), zalo));
      auto* texts = new QVBoxLayout;
      // A missing name and an empty one are treated alike, and the label then stands without the
      // colon.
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
      // The cast relies on detailCard giving its card a QVBoxLayout; the same holds for the facts
      // and the cancellation card below.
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
    // Captures by reference, which is fine while it is called only within this block; it must not
    // be stored or connected to a signal.
    auto addRow = [&](const TextPair& name, const QString& value) {
      auto* row = new QHBoxLayout;
      QLabel* key = detailLabel(l10n.text(name), info, 13, false, palette::mutedText);
      // One width for the names makes the values start at the same place in each row.
      key->setFixedWidth(120);
      row->addWidget(key);
      row->addWidget(detailLabel(value, info, 13, true), 1);
      static_cast<QVBoxLayout*>(info->layout())->addLayout(row);
    };
    addRow(order_detail_texts::timeLabel, formatDateTimeShort(order.createdAt));
    addRow(order_detail_texts::channelLabel, orderChannelLabel(order, l10n));
    // Time and channel have a row in any case, whereas the handler and the payment method get one
    // only when filled, so no name stands beside a blank value.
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
    // The chip and the free text are independent. A recognised code with a text shows both, an
    // unrecognised code with a text shows the text alone, and the no-reason line appears only when
    // there is neither.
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
  // Already a child of the summary but not yet in its layout; setOrder places it.
  return content;
}

}  // namespace corvel
