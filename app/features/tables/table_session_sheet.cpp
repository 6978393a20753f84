/*
 * Shows a table's running session in a sheet, with its ordered lines, discounts and subtotal, and
 * returns the user's choice through the route. TableSessionSheet watches the session's orders and
 * switches between a loading, an error and an orders page. The orders page is a
 * SessionOrdersPanel, which is built once and refilled by setSummary() on each new summary. The
 * buttons carry out nothing themselves: each pops the route with an action for whoever opened the
 * sheet.
 */
#include "app/features/tables/table_session_sheet.h"

#include "app/core/errors/error_message.h"
#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/session_sheet_action.h"
#include "app/features/tables/tables_providers.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/divider.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/progress_ring.h"
#include "app/ui/secondary_button.h"
#include "platform/reactive/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace corvel {
namespace {

QLabel* sheetLabelOf(const QString& text, const QFont& font, QRgb colour, QWidget* parent) {
  return tablesLabel(QString(), text, font, QColor::fromRgb(colour), parent);
}

constexpr TextPair sheetTableWord{"Bàn ", "Table "};
constexpr TextPair sheetServingText{"Đang phục vụ", "Serving"};
constexpr TextPair sheetGuestsSuffix{" khách", " guests"};
constexpr TextPair sheetNothingOrdered{"Bàn chưa gọi món nào", "Nothing ordered yet"};
constexpr TextPair sheetOrderedText{"Đã gọi", "Ordered"};
constexpr TextPair sheetDiscountText{"Giảm giá", "Discount"};
constexpr TextPair sheetSubtotalText{"Tạm tính", "Subtotal"};
constexpr TextPair sheetCloseSessionText{"Đóng phiên", "Close Session"};
constexpr TextPair sheetPayText{"Thanh toán", "Pay"};
constexpr TextPair sheetOrderText{"Gọi món", "Order"};

constexpr int sheetPadding = 20;
constexpr int linesMaxHeight = 260;

// Empties a layout for refilling. takeAt() hands over the item but not its widget, so both are
// deleted, the widget first because it is reached through the item. Widgets inside a nested layout
// would not be reached, so each entry must be a single widget.
void clearSheetLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

}  // namespace

// Joins only the parts that exist: options "Large" and note "no ice" give "Large · no ice", and
// either one alone has no separator. With neither, the result is empty and the row leaves out its
// second line.
QString sessionLineDetails(const SessionOrderLine& line) {
  QStringList parts;
  if (!line.options.isEmpty()) parts.push_back(line.options);
  if (!line.note.isEmpty()) parts.push_back(line.note);
  return parts.join(QStringLiteral(" · "));
}

SessionOrderLineRow::SessionOrderLineRow(const SessionOrderLine& line, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new PlainLabel(QString::number(line.quantity) + QStringLiteral("× ") + line.name,
                              tablesFont(this, 14, true), palette::text, this);
  name->setObjectName(QStringLiteral("line-name"));
  texts->addWidget(name);
  const QString details = sessionLineDetails(line);
  if (!details.isEmpty()) {
    auto* detailsLabel = new PlainLabel(details, tablesFont(this, 12, false), palette::mutedText, this);
    detailsLabel->setObjectName(QStringLiteral("line-details"));
    texts->addWidget(detailsLabel);
  }
  row->addLayout(texts, 1);
  // The line total is shown as it arrives, not multiplied out from the quantity here. Top
  // alignment keeps it level with the name when details add a second line.
  QLabel* total = sheetLabelOf(formatMoney(line.lineTotal), tablesFont(this, 14, false), palette::text, this);
  total->setObjectName(QStringLiteral("line-total"));
  row->addWidget(total, 0, Qt::AlignTop);
}

// Both faces, the empty notice and the filled part, are created up front and setSummary() shows
// one of them. It is called last because it uses the layouts and labels made here.
SessionOrdersPanel::SessionOrdersPanel(const SessionOrdersSummary& summary, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("session-orders-panel"));
  const AppLocalizations& texts = l10nOf(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  empty_ = sheetLabelOf(texts.text(sheetNothingOrdered), tablesFont(this, 14, false), palette::mutedText, this);
  empty_->setObjectName(QStringLiteral("session-nothing-ordered"));
  static_cast<QLabel*>(empty_)->setAlignment(Qt::AlignCenter);
  column->addWidget(empty_);

  filled_ = new QWidget(this);
  auto* filled = new QVBoxLayout(filled_);
  filled->setContentsMargins(0, 0, 0, 0);
  filled->setSpacing(8);
  filled->addWidget(
      sheetLabelOf(texts.text(sheetOrderedText), tablesFont(this, 13, true), palette::mutedText, filled_));
  auto* scroll = new QScrollArea(filled_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMaximumHeight(linesMaxHeight);
  scroll->viewport()->setAutoFillBackground(false);
  linesScroll_ = scroll;
  auto* linesBox = new QWidget(scroll);
  lines_ = new QVBoxLayout(linesBox);
  lines_->setContentsMargins(0, 0, 0, 0);
  lines_->setSpacing(0);
  scroll->setWidget(linesBox);
  linesBox->setAutoFillBackground(false);  // setWidget() turned it on
  filled->addWidget(scroll);
  filled->addWidget(new Divider(Qt::Horizontal, filled_));
  discounts_ = new QVBoxLayout;
  discounts_->setSpacing(4);
  filled->addLayout(discounts_);
  auto* subtotalRow = new QHBoxLayout;
  subtotalRow->addWidget(
      sheetLabelOf(texts.text(sheetSubtotalText), tablesFont(this, 15, false), palette::text, filled_), 1);
  subtotal_ = sheetLabelOf(QString(), tablesFont(this, 20, true), palette::text, filled_);
  subtotal_->setObjectName(QStringLiteral("session-subtotal"));
  subtotalRow->addWidget(subtotal_);
  filled->addLayout(subtotalRow);
  column->addWidget(filled_);
  setSummary(summary);
}

void SessionOrdersPanel::setSummary(const SessionOrdersSummary& summary) {
  const AppLocalizations& texts = l10nOf(this);
  // The active lines alone decide which face is shown, so a summary whose lines are all inactive
  // counts as nothing ordered.
  const QList<SessionOrderLine> lines = activeSessionLines(summary);
  empty_->setVisible(lines.isEmpty());
  filled_->setVisible(!lines.isEmpty());
  // Clearing comes before the early return, so no rows of an earlier summary are left behind in
  // the hidden part. Deletion is immediate, so this must not be called from a signal of one of
  // those rows.
  clearSheetLayout(lines_);
  clearSheetLayout(discounts_);
  if (lines.isEmpty()) return;
  auto* linesBox = lines_->parentWidget();
  for (const SessionOrderLine& line : lines) lines_->addWidget(new SessionOrderLineRow(line, linesBox));
  // The list is as tall as its lines, up to its limit; taller, it scrolls.
  linesScroll_->setFixedHeight(std::min(lines_->sizeHint().height(), linesMaxHeight));
  // Each discount is wrapped in its own widget, since clearSheetLayout() removes direct widgets
  // only. An empty label is replaced by the general discount word.
  for (const auto& [label, amount] : sessionDiscountTotals(summary)) {
    auto* row = new QWidget(filled_);
    row->setObjectName(QStringLiteral("sheet-ban-dong-giam-") + label);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetLabelOf(label.isEmpty() ? texts.text(sheetDiscountText) : label, tablesFont(this, 14, false),
                                   palette::mutedText, row),
                      1);
    // The minus sign is added here, so the amount is expected to be positive.
    layout->addWidget(sheetLabelOf(QStringLiteral("\u2212") + formatMoney(amount), tablesFont(this, 14, true),
                                   palette::success, row));
    discounts_->addWidget(row);
  }
  // The subtotal comes from the summary and is not added up from the rows above.
  subtotal_->setText(formatMoney(summary.totalAmount));
}

// Without a parent the route takes that role, and the same fallback finds the provider container
// and the texts. A container must be reachable from there, as the result is dereferenced
// unchecked. The table is a snapshot: title, guests and opening time stay as given, and only the
// orders follow their provider.
TableSessionSheet::TableSessionSheet(ModalRoute* route, TableStatus table, QWidget* parent)
    : QWidget(parent ? parent : route),
      route_(route),
      table_(std::move(table)),
      consumer_(*platform::providerContainerOf(parent ? parent : route), this, [this] { updateView(); }) {
  setObjectName(QStringLiteral("table-session-sheet"));
  const AppLocalizations& texts = l10nOf(parent ? parent : route);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(sheetPadding, 8, sheetPadding, sheetPadding);
  column->setSpacing(12);

  auto* head = new QHBoxLayout;
  auto* title =
      new PlainLabel(texts.text(sheetTableWord) + table_.tableNumber, tablesFont(this, 20, true), palette::text, this);
  title->setObjectName(QStringLiteral("session-sheet-title"));
  // Limits the title to two lines with 2 pixels to spare: a line spacing of 24 allows a height of
  // 50.
  title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
  head->addWidget(title, 1);
  head->addWidget(new StatusChip(texts.text(sheetServingText), ChipTone::success, {}, false, this), 0, Qt::AlignTop);
  column->addLayout(head);

  QStringList details;
  // A guest count of zero and a missing opening time are left out, so the separator appears only
  // when both are known.
  if (table_.guestCount > 0) details.push_back(QString::number(table_.guestCount) + texts.text(sheetGuestsSuffix));
  if (table_.openedAt) details.push_back(formatClock(*table_.openedAt));
  QLabel* detailsLabel =
      sheetLabelOf(details.join(QStringLiteral(" · ")), tablesFont(this, 13, false), palette::mutedText, this);
  detailsLabel->setObjectName(QStringLiteral("session-sheet-details"));
  column->addWidget(detailsLabel);

  auto* ordersBox = new QWidget(this);
  orders_ = new QStackedLayout(ordersBox);
  loading_ = new QWidget(ordersBox);
  auto* loadingRow = new QHBoxLayout(loading_);
  loadingRow->addWidget(new ProgressRing(24, 3, loading_), 0, Qt::AlignCenter);
  // The first page added to a stacked layout becomes the current one, so loading is the starting
  // state.
  orders_->addWidget(loading_);
  error_ = sheetLabelOf(QString(), tablesFont(this, 14, false), palette::dangerText, ordersBox);
  error_->setObjectName(QStringLiteral("session-orders-error"));
  error_->setWordWrap(true);
  orders_->addWidget(error_);
  // The panel starts from an empty summary, but stays behind the loading page until updateView()
  // has a real one.
  panel_ = new SessionOrdersPanel(emptySessionOrdersSummary, ordersBox);
  orders_->addWidget(panel_);
  column->addWidget(ordersBox, 1);

  auto* close = new SecondaryButton(texts.text(sheetCloseSessionText), this);
  close->setObjectName(QStringLiteral("session-sheet-close"));
  close->setForeground(QColor::fromRgb(palette::dangerText));
  close->setOnPressed([this] {
    // The button does not close the session; it ends the sheet with that choice. Without a route,
    // a press does nothing.
    if (route_) route_->pop(SessionSheetAction::close);
  });
  column->addWidget(close, 0, Qt::AlignLeft);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(10);
  auto* pay = new SecondaryButton(texts.text(sheetPayText), this);
  pay->setObjectName(QStringLiteral("session-sheet-pay"));
  pay->setBackground(QColor::fromRgb(palette::accentTint));
  pay->setForeground(QColor::fromRgb(palette::accentText));
  pay->setOnPressed([this] {
    if (route_) route_->pop(SessionSheetAction::pay);
  });
  auto* order = new PrimaryButton(texts.text(sheetOrderText), this);
  order->setObjectName(QStringLiteral("session-sheet-order"));
  order->setOnPressed([this] {
    if (route_) route_->pop(SessionSheetAction::order);
  });
  actions->addWidget(pay, 1);
  actions->addWidget(order, 1);
  column->addLayout(actions);
  // Called directly once all three pages exist, because it switches between them; later runs come
  // from the consumer.
  updateView();
}

void TableSessionSheet::updateView() {
  const platform::AsyncValue<SessionOrdersSummary> summary =
      consumer_.watch(sessionOrdersProvider(table_.sessionId.value_or(QString())));
  // The error is tested first, so it replaces the orders even if an earlier value is still held.
  if (summary.hasError()) {
    error_->setText(errorMessage(summary.error(), l10nOf(this)));
    orders_->setCurrentWidget(error_);
  } else if (const SessionOrdersSummary* value = summary.valueOrNull()) {
    // The panel is refilled before it becomes current, so its previous contents are not brought
    // forward.
    panel_->setSummary(*value);
    orders_->setCurrentWidget(panel_);
  } else {
    // Reached with neither an error nor a value; a reload that still carries a value keeps the
    // orders in view.
    orders_->setCurrentWidget(loading_);
  }
}

}  // namespace corvel
