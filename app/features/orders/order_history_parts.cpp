/*
 * Builds and paints the widgets of the order history: a pill showing the range, a calendar dialog
 * for choosing one, a bar with two figures, a day label and a card for one order. They load no
 * orders themselves: values come in through constructors and setters, and a choice goes out as the
 * dialog's result or as a pushed route. The range button, the summary bar and the card draw their
 * own rounded background, while child labels hold the text. In the picker, the start, the optional
 * end and the list of painted days must stay in step, so each tap ends in a repaint.
 */
#include "app/features/orders/order_history_parts.h"

#include "app/core/format/date_format.h"
#include "app/core/format/money_format.h"
#include "app/core/net/path_segment.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/shrink_to_fit_label.h"
#include "platform/async/spawn.h"
#include "platform/router/router.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextCharFormat>

namespace corvel {
namespace {

// In these pairs the Vietnamese text comes first and the English second.
constexpr TextPair historyPickDate{"Chọn ngày", "Pick date"};
constexpr TextPair historyCancelText{"Huỷ", "Cancel"};
constexpr TextPair historyConfirmText{"Xác nhận", "Confirm"};
constexpr TextPair historyCompletedLabel{"đơn hoàn thành", "completed"};
constexpr TextPair historyRevenueLabel{"doanh thu", "revenue"};
constexpr TextPair historyOrderPrefix{"Đơn #", "Order #"};
// The leading space belongs to the text, since fill() joins it straight to the number: "3" becomes
// "3 items".
constexpr TextPair historyItemsSuffix{" món", " items"};

// Waits for the pushed route to finish and drops its result, which turns a task with a QVariant
// into one without a value for spawn. The task is taken by value so that the coroutine's frame
// owns it for the whole wait.
QCoro::Task<> historyOpenPushed(QCoro::Task<QVariant> pushed) { (void)co_await std::move(pushed); }

}  // namespace

// ---- HistoryRangeButton ---------------------------------------------------------------------

HistoryRangeButton::HistoryRangeButton(QWidget* parent) : PressableInkTile(parent) {
  setObjectName(QStringLiteral("history-range-button"));
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget(this);
  auto* row = new QHBoxLayout(content);
  // sizeHint() adds up these side margins, the spacing and the icon's width again as plain
  // numbers, so a change here has to be made there too.
  row->setContentsMargins(12, 0, 14, 0);
  row->setSpacing(6);
  row->addWidget(new IconView(QStringLiteral("calendar_today"), 16, QColor::fromRgb(palette::accent), content));
  text_ = new ShrinkToFitLabel({}, content);
  text_->setObjectName(QStringLiteral("history-range-text"));
  text_->setFont(appFont(13, 600));
  text_->setColor(QColor::fromRgb(palette::text));
  row->addWidget(text_, 1);
  setContent(content);
  setFixedHeight(height);
  setMaximumWidth(maxWidth);
  setToolTip(l10nOf(this).text(historyPickDate));
}

// The semantic label joins the action and the range, as in "Pick date · 01–18/03". The size hint
// depends on the text's width, so updateGeometry() makes the layout ask for it again; without that
// the pill could keep the width of the former text.
void HistoryRangeButton::setRangeText(const QString& text) {
  text_->setText(text);
  setSemanticLabel(l10nOf(this).text(historyPickDate) + QStringLiteral(" · ") + text);
  updateGeometry();
}

QString HistoryRangeButton::rangeText() const { return text_->text(); }

// Left margin, icon, spacing, text and right margin: a text 100 wide gives 12 + 16 + 6 + 100 + 14
// = 148. From a text of 132 on, the cap of 180 holds and the label has to shrink its text instead.
QSize HistoryRangeButton::sizeHint() const {
  return {qMin(maxWidth, 12 + 16 + 6 + text_->sizeHint().width() + 14), height};
}

void HistoryRangeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hovered = states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::accentTint : palette::surface));
  // Half a pixel inward on each side puts the middle of the 1 px pen on pixel centres, so the
  // outline stays sharp and inside the widget. At a height of 36 the box is 35 high, and its
  // radius of 17.5 makes the ends half circles.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// ---- HistoryRangePicker ---------------------------------------------------------------------

HistoryRangePicker::HistoryRangePicker(ModalRoute* route, const QDate& first, const QDate& last,
                                       const HistoryRange& shown)
    : start_(shown.first), end_(shown.second) {
  setObjectName(QStringLiteral("history-range-picker"));
  setParent(route);
  setConstraints(AppDialog::confirmMaxWidth, AppDialog::confirmMaxHeight);
  const AppLocalizations& l = l10nOf(route);
  setTitle(l.text(historyPickDate));
  calendar_ = new QCalendarWidget;
  calendar_->setObjectName(QStringLiteral("history-range-calendar"));
  // Days outside first to last cannot be chosen, so pick() gets only days within these bounds from
  // the calendar.
  calendar_->setDateRange(first, last);
  calendar_->setSelectedDate(last);
  // Opens on the month where the shown range ends. setCurrentPage() leaves the selected date
  // alone, so the page can differ from the month of the selection, which plays no part in the
  // range.
  calendar_->setCurrentPage(shown.second.year(), shown.second.month());
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setLocale(l.isVietnamese() ? QLocale(QLocale::Vietnamese) : QLocale(QLocale::English));
  // The range follows clicks alone; the calendar's own selection holds a single date and is never
  // read for it.
  connect(calendar_, &QCalendarWidget::clicked, this, &HistoryRangePicker::pick);
  setContent(calendar_);
  auto* cancel = new SecondaryButton(l.text(historyCancelText));
  cancel->setObjectName(QStringLiteral("history-range-cancel"));
  auto* confirm = new PrimaryButton(l.text(historyConfirmText));
  confirm->setObjectName(QStringLiteral("history-range-confirm"));
  // The buttons reach the route through a guarded pointer, so a press after the route is gone does
  // nothing.
  QPointer<ModalRoute> guard(route);
  cancel->setOnPressed([guard] {
    if (guard) guard->dismiss();
  });
  // range() is read at the press, not when the dialog is built, so it carries the latest taps.
  // After a single tap it returns that day as both start and end.
  confirm->setOnPressed([this, guard] {
    if (guard) guard->pop(range());
  });
  setActions({cancel, confirm});
  // Marks the shown range before the first tap; the calendar and its date range have to be set up
  // by now.
  paintRange();
}

// A complete range, or no valid start, makes the tap begin a new range. The constructor sets an
// end, so the first tap always starts over. With 1–18 shown, tapping 10 leaves only the start 10;
// tapping 5 next gives 5–10, because an earlier day swaps the ends. Tapping 10 twice gives the
// one-day range 10–10.
void HistoryRangePicker::pick(const QDate& day) {
  if (end_ || !start_.isValid()) {
    start_ = day;
    end_.reset();
  } else if (day < start_) {
    end_ = start_;
    start_ = day;
  } else {
    end_ = day;
  }
  paintRange();
}

void HistoryRangePicker::paintRange() {
  // An empty format takes a day back to its normal look. The old days have to be cleared before
  // the new ones are painted, or days that left the range would stay tinted and overlapping days
  // would lose their new tint.
  for (const QDate& day : painted_) calendar_->setDateTextFormat(day, QTextCharFormat());
  painted_.clear();
  QTextCharFormat inRange;
  inRange.setBackground(QColor::fromRgb(palette::accentTint));
  QTextCharFormat edge;
  edge.setBackground(QColor::fromRgb(palette::accent));
  edge.setForeground(QColor::fromRgb(palette::onAccent));
  // While no end is chosen the start stands for both, so exactly one day is painted, as an edge.
  const QDate last = end_.value_or(start_);
  // Both ends are included. The validity test also ends the loop for an invalid start: two invalid
  // dates compare equal and adding a day to one leaves it invalid, so the comparison alone would
  // never stop it.
  for (QDate day = start_; day.isValid() && day <= last; day = day.addDays(1)) {
    calendar_->setDateTextFormat(day, day == start_ || day == last ? edge : inRange);
    painted_.push_back(day);
  }
}

// ---- HistoryStatCell, HistorySummaryBar -----------------------------------------------------

HistoryStatCell::HistoryStatCell(const QString& value, const QString& label, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("history-stat-cell"));
  // Margins and a gap of 2 for the number above its label; both labels are centred and may take
  // two lines.
  auto* column = makeColumn(this, 2, QMargins(8, 12, 8, 12));
  value_ = new ElidedLabel(value, this);
  value_->setObjectName(QStringLiteral("history-stat-value"));
  value_->setFont(appFont(20, 800));
  value_->setColor(QColor::fromRgb(palette::text));
  value_->setMaxLines(2);
  value_->setAlignment(Qt::AlignCenter);
  column->addWidget(value_);
  label_ = new ElidedLabel(label, this);
  label_->setObjectName(QStringLiteral("history-stat-label"));
  label_->setFont(appFont(12));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  label_->setMaxLines(2);
  label_->setAlignment(Qt::AlignCenter);
  column->addWidget(label_);
}

void HistoryStatCell::setValue(const QString& value) { value_->setText(value); }
QString HistoryStatCell::value() const { return value_->text(); }
QString HistoryStatCell::label() const { return label_->text(); }

HistorySummaryBar::HistorySummaryBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("history-summary-bar"));
  const AppLocalizations& l = l10nOf(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(0);
  // Both cells start at zero and show that until the first setSummary(). Later calls change only
  // the values; the labels keep the language they were built with.
  completed_ = new HistoryStatCell(QStringLiteral("0"), l.text(historyCompletedLabel), this);
  completed_->setObjectName(QStringLiteral("history-completed"));
  revenue_ = new HistoryStatCell(formatMoney(qint64(0)), l.text(historyRevenueLabel), this);
  revenue_->setObjectName(QStringLiteral("history-revenue"));
  row->addWidget(completed_, 1);
  // Keeps one pixel free between the equally stretched cells, which is where paintEvent() draws
  // the divider.
  row->addSpacing(1);
  row->addWidget(revenue_, 1);
}

void HistorySummaryBar::setSummary(const OrderHistorySummary& summary) {
  completed_->setValue(QString::number(summary.completedCount));
  revenue_->setValue(formatMoney(summary.revenue));
}

void HistorySummaryBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(palette::surface));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  // QRect::right() is the last column inside the rectangle, so one more is the free pixel between
  // the cells. A cell at x = 4 with a width of 100 has right() = 103, which puts the divider at
  // 104. It stops 14 px short of the top and the bottom: in a bar 80 high it is 52 long.
  const int x = completed_->geometry().right() + 1;
  p.fillRect(QRect(x, 14, 1, height() - 28), QColor::fromRgb(palette::outline));
}

// ---- HistoryDayHeader -----------------------------------------------------------------------

HistoryDayHeader::HistoryDayHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("history-day-header"));
  auto* column = makeColumn(this, 0, QMargins(2, 12, 2, 4));
  label_ = new ElidedLabel({}, this);
  label_->setObjectName(QStringLiteral("history-day-label"));
  label_->setFont(appFont(13, 600));
  label_->setColor(QColor::fromRgb(palette::mutedText));
  label_->setMaxLines(2);
  column->addWidget(label_);
}

void HistoryDayHeader::setLabel(const QString& label) { label_->setText(label); }
QString HistoryDayHeader::label() const { return label_->text(); }

// ---- HistoryOrderCard -----------------------------------------------------------------------

HistoryOrderCard::HistoryOrderCard(const Order& order, QWidget* parent) : PressableInkTile(parent), order_(order) {
  setObjectName(QStringLiteral("history-card-") + order.id);
  setMouseCursor(Qt::PointingHandCursor);
  auto* content = new QWidget(this);
  auto* row = new QHBoxLayout(content);
  // The labels are created empty and get their texts from fill() at the end, the same way as after
  // a later setOrder(). Left and right share the width 3 to 2.
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(10);

  left_ = new QWidget(content);
  auto* leftColumn = makeColumn(left_, 4);
  auto* numberRow = new QHBoxLayout;
  numberRow->setContentsMargins(0, 0, 0, 0);
  numberRow->setSpacing(4);
  number_ = new ShrinkToFitLabel({}, left_);
  number_->setObjectName(QStringLiteral("history-card-number"));
  number_->setFont(appFont(15, 700));
  number_->setColor(QColor::fromRgb(palette::text));
  numberRow->addWidget(number_);
  time_ = new ElidedLabel({}, left_);
  time_->setObjectName(QStringLiteral("history-card-time"));
  time_->setFont(appFont(13));
  time_->setColor(QColor::fromRgb(palette::mutedText));
  numberRow->addWidget(time_, 1);
  leftColumn->addLayout(numberRow);
  details_ = new ElidedLabel({}, left_);
  details_->setObjectName(QStringLiteral("history-card-details"));
  details_->setFont(appFont(13));
  details_->setColor(QColor::fromRgb(palette::mutedText));
  leftColumn->addWidget(details_);
  row->addWidget(left_, 3);

  right_ = new QWidget(content);
  auto* rightColumn = makeColumn(right_, 6);
  total_ = new ShrinkToFitLabel({}, right_);
  total_->setObjectName(QStringLiteral("history-card-total"));
  total_->setFont(appFont(15, 700));
  total_->setColor(QColor::fromRgb(palette::text));
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rightColumn->addWidget(total_);
  status_ = new StatusBadge(order.status, true, StatusKind::order, right_);
  rightColumn->addWidget(status_, 0, Qt::AlignRight);
  row->addWidget(right_, 2);

  setContent(content);
  // The id is read from order_ at the press, so the card opens the order it shows now, not the one
  // it was built with. Without a router above the card the press does nothing.
  setOnPressed([this] {
    if (platform::Router* router = platform::Router::of(this)) {
      platform::spawn(historyOpenPushed(router->push(QStringLiteral("/orders/") + pathSegment(order_.id))),
                      QStringLiteral("[history] "));
    }
  });
  fill();
}

// An equal order returns early, so a reload that brings the same data touches no label. order_ has
// to be replaced before fill(), which reads nothing else.
void HistoryOrderCard::setOrder(const Order& order) {
  if (order == order_) return;
  order_ = order;
  fill();
}

// Writes every text that depends on the order. With three items at table 5 in English, the details
// read "3 items · Table 5".
void HistoryOrderCard::fill() {
  const AppLocalizations& l = l10nOf(this);
  number_->setText(l.text(historyOrderPrefix) + order_.orderNumber);
  time_->setText(QStringLiteral("· ") + formatClock(order_.createdAt));
  details_->setText(QString::number(historyItemCount(order_)) + l.text(historyItemsSuffix) + QStringLiteral(" · ") +
                    historyChannelText(l, order_));
  total_->setText(formatMoney(order_.totalAmount));
  status_->setStatus(order_.status);
  // Only the order's number is given as the semantic label; it is read back from the label, so it
  // has to follow the line that sets it.
  setSemanticLabel(number_->text());
}

void HistoryOrderCard::resizeEvent(QResizeEvent* event) {
  // The base class handles the resize first; the cap on the time is then taken from the left
  // part's width.
  PressableInkTile::resizeEvent(event);
  // The time takes at most half of its line.
  time_->setMaximumWidth(qMax(0, left_->width() / 2));
}

void HistoryOrderCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Hovering changes only the fill; the outline stays the same.
  const bool hovered = states().testFlag(InteractionState::hovered);
  p.setPen(QPen(QColor::fromRgb(palette::outline), 1));
  p.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

}  // namespace corvel
