#include "app/features/kitchen/kitchen_screen.h"

#include "app/auth/auth_providers.h"
#include "app/core/errors/error_message.h"
#include "app/core/errors/error_texts.h"
#include "app/core/format/duration_format.h"
#include "app/core/startup/device_clock.h"
#include "app/features/orders/live_orders_provider.h"
#include "app/features/orders/order_age_chip.h"
#include "app/services/connection_banner.h"
#include "app/shell/work_gate.h"
#include "app/shell/work_screen_scaffold.h"
#include "app/ui/app_fonts.h"
#include "app/ui/async_phase.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_badge.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/divider.h"
#include "app/ui/flow_layout.h"
#include "app/ui/form_factor.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/motion/exit_collapse.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion/staggered_fade_in.h"
#include "app/ui/overlay/toast.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/primary_button.h"
#include "app/ui/refresh_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/states/async_state_view.h"
#include "app/ui/states/kept_views_stack.h"
#include "app/ui/states/refreshable_scroll.h"
#include "app/ui/states/stale_data_banner.h"
#include "app/ui/states/state_texts.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <chrono>

namespace corvel {
namespace {

namespace kitchen_texts {

constexpr TextPair kitchenTitle{"Bếp", "Kitchen"};
constexpr TextPair itemsToMakeSuffix{" món cần làm", " items to make"};
constexpr TextPair feedbackTip{"Khách chấm món", "Dish feedback"};
constexpr TextPair refreshTip{"Làm mới", "Refresh"};
constexpr TextPair waitingSuffix{" đơn nữa đang chờ nhân viên nhận", " more orders waiting to be accepted"};
constexpr TextPair inProgress{"Đang làm", "In progress"};
constexpr TextPair toAccept{"Chờ nhận", "To accept"};
constexpr TextPair waitingTitle{"Đang chờ nhân viên nhận đơn", "Waiting for staff to accept an order"};
constexpr TextPair waitingBodyPrefix{"Có ", ""};
constexpr TextPair waitingBodySuffix{" đơn mới chưa ai nhận. Món sẽ xuống bếp ngay khi nhân viên nhận đơn.",
                                     " new orders have not been accepted yet. Items reach the kitchen as soon as staff "
                                     "accept them."};
constexpr TextPair nothingTitle{"Không còn món nào phải làm", "Nothing left to make"};
constexpr TextPair nothingBody{"Món sẽ hiện ở đây ngay khi nhân viên nhận đơn của khách.",
                               "Items show up here the moment staff accept a customer's order."};
constexpr TextPair noTable{"Chưa có bàn", "No table"};
constexpr TextPair remoteCustomer{"Khách từ xa", "Remote customer"};
constexpr TextPair tablePrefix{"Bàn ", "Table "};
constexpr TextPair orderPrefix{"Đơn #", "Order #"};
constexpr TextPair showPortions{"Xem từng phần", "Show portions"};
constexpr TextPair collapse{"Thu gọn", "Collapse"};
constexpr TextPair waitingTooLongTip{"Chờ quá lâu", "Waiting too long"};
constexpr TextPair doneOne{"Xong 1", "Done 1"};
constexpr TextPair done{"Xong", "Done"};
constexpr TextPair doneTip{"Báo xong riêng phần này", "Mark just this portion ready"};
constexpr TextPair markedReady{"Đã báo xong: ", "Marked ready: "};

}  // namespace kitchen_texts

constexpr qint64 ticketTooLongMicroseconds = 600'000'000;
constexpr QRgb kitchenAmber = palette::warningText;
constexpr QRgb kitchenDoneGreen = palette::success;
constexpr QRgb portionRowGrey = palette::surfaceMuted;
constexpr int waitingTooLongBarWidth = 4;
const QString kitchenLogTag = QStringLiteral("[kitchen] ");

QLabel* kitchenLabel(const QString& text, QWidget* parent, int pixelSize = 14, bool bold = false,
                     QRgb colour = palette::text) {
  return new PlainLabel(text, appFont(pixelSize, bold ? 700 : 400), colour, parent);
}

// At most `lines` lines of the label's font.
void capKitchenLines(QLabel* label, int lines) {
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
}

void clearKitchenLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

QWidget* kitchenLaneHeader(const QString& text, QWidget* parent) {
  QLabel* header = kitchenLabel(text, parent, 15, true, palette::mutedText);
  header->setObjectName(QStringLiteral("kitchen-lane-header"));
  return header;
}

// The "×" quantity of a line or portion.
StatusChip* kitchenQuantityBadge(qint64 quantity, bool dense, QWidget* parent) {
  auto* badge = new StatusChip(QStringLiteral("×") + QString::number(quantity), ChipTone::primary, {}, dense, parent);
  badge->setObjectName(QStringLiteral("quantity-badge"));
  return badge;
}

constexpr qreal ticketRadius = 20;
constexpr qreal previewRadius = 16;
constexpr qreal portionRowRadius = 12;

// A white card with a thin border.
void paintCardSurface(QPainter& painter, const QRect& area, qreal radius, Qt::PenStyle line) {
  QPen pen(QColor::fromRgb(palette::outline), 1, line);
  painter.setPen(pen);
  painter.setBrush(QColor::fromRgb(palette::surface));
  painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QCoro::Task<> reloadKitchenOrders(QPointer<platform::ProviderContainer> container) {
  if (!container) co_return;
  co_await container->notifier(liveOrdersProvider).reloadLiveOrders();
}

QCoro::Task<> playKitchenExit(QPointer<ExitCollapse> handle) {
  if (!handle) co_return;
  co_await handle->runExitAnimation();
}

// The header of a ticket: one focusable pressable area with a hover tint.
class KitchenTicketHeader final : public PressableInkTile {
 public:
  using PressableInkTile::PressableInkTile;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!states().testFlag(InteractionState::hovered) && !states().testFlag(InteractionState::focused)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(palette::surfaceMuted));
    painter.drawRoundedRect(rect(), 12, 12);
  }
};

// Shows a card in full again, cutting its exit short: its line still has work.
void restoreKitchenCard(ExitCollapse* exit) {
  exit->fadeController()->stop();
  exit->fadeController()->setCurrentTime(0);
  exit->sizeController()->stop();
  exit->sizeController()->jumpToEnd();
}

}  // namespace

int ticketAgeBucket(const QDateTime& oldest, const QDateTime& now) {
  const qint64 seconds = oldest.secsTo(now);
  if (seconds < 0 || oldest.msecsTo(now) < 0) return 0;
  if (seconds < 60) return static_cast<int>(seconds);
  return static_cast<int>(seconds / 60 + 60);
}

bool isWaitingTooLong(const QDateTime& oldest, const QDateTime& now) {
  return oldest.msecsTo(now) * 1000 >= ticketTooLongMicroseconds;
}

QStringList placeTagsOf(const KitchenDishLine& line, const AppLocalizations& texts) {
  QStringList tags;
  for (const KitchenPortion& portion : line.portions) {
    const QString tag = portion.isRemote ? texts.text(kitchen_texts::remoteCustomer)
                                         : portion.tableNumber.value_or(texts.text(kitchen_texts::noTable));
    if (!tags.contains(tag)) tags << tag;
  }
  return tags;
}

PortionRow::PortionRow(const KitchenPortion& portion, bool busy, std::function<void()> onDone, QWidget* parent)
    : QFrame(parent), portion_(portion), busy_(busy), onDone_(std::move(onDone)) {
  setObjectName(portion.itemId);
  // Painted, not styled: a style sheet on every row of a busy board made each of its widgets
  // carry style rules of its own, and cost most of the board's memory.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(12, 10, 12, 10);
  layout_->setSpacing(6);
  fill();
}

void PortionRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(portionRowGrey));
  painter.drawRoundedRect(QRectF(rect()), portionRowRadius, portionRowRadius);
}

void PortionRow::setPortion(const KitchenPortion& portion, bool busy) {
  if (portion == portion_ && busy == busy_) return;
  portion_ = portion;
  busy_ = busy;
  fill();
}

void PortionRow::fill() {
  clearKitchenLayout(layout_);
  const AppLocalizations& l10n = l10nOf(this);
  auto* place = new QWidget(this);
  auto* placeRow = new QHBoxLayout(place);
  placeRow->setContentsMargins(0, 0, 0, 0);
  placeRow->setSpacing(6);
  if (portion_.isRemote) {
    placeRow->addWidget(new IconView(QStringLiteral("local_shipping"), 16, QColor::fromRgb(palette::accent), place));
    placeRow->addWidget(kitchenLabel(l10n.text(kitchen_texts::remoteCustomer), place, 13, true, palette::accent), 1);
  } else {
    placeRow->addWidget(
        new IconView(QStringLiteral("table_restaurant"), 16, QColor::fromRgb(palette::mutedText), place));
    const QString where = portion_.tableNumber ? l10n.text(kitchen_texts::tablePrefix) + *portion_.tableNumber
                                               : l10n.text(kitchen_texts::noTable);
    placeRow->addWidget(kitchenLabel(where, place, 13, true), 1);
  }
  placeRow->addWidget(kitchenQuantityBadge(portion_.quantity, true, place));
  layout_->addWidget(place);

  auto* order = new QWidget(this);
  auto* orderRow = new QHBoxLayout(order);
  orderRow->setContentsMargins(0, 0, 0, 0);
  orderRow->setSpacing(6);
  QLabel* number =
      kitchenLabel(l10n.text(kitchen_texts::orderPrefix) + portion_.orderNumber, order, 12, false, palette::mutedText);
  number->setWordWrap(false);
  orderRow->addWidget(number);
  orderRow->addWidget(new IconView(QStringLiteral("schedule"), 14, QColor::fromRgb(palette::mutedText), order));
  auto* age = new OrderAgeChip(portion_.orderCreatedAt, number->font(), QString(), order);
  orderRow->addWidget(age);
  orderRow->addStretch(1);
  layout_->addWidget(order);

  auto* status = new QWidget(this);
  auto* statusRow = new QHBoxLayout(status);
  statusRow->setContentsMargins(0, 0, 0, 0);
  statusRow->addWidget(new StatusBadge(portion_.status, true, StatusKind::order, status));
  statusRow->addStretch(1);
  auto* doneButton = new PrimaryButton(l10n.text(kitchen_texts::done), status);
  doneButton->setObjectName(QStringLiteral("portion-done"));
  doneButton->setBackground(QColor::fromRgb(kitchenDoneGreen));
  doneButton->setIconName(QStringLiteral("check"));
  doneButton->setToolTip(l10n.text(kitchen_texts::doneTip));
  doneButton->setEnabled(!busy_);
  doneButton->setOnPressed(onDone_);
  statusRow->addWidget(doneButton);
  layout_->addWidget(status);
}

KitchenTicketCard::KitchenTicketCard(Actions actions, ExitHandles* portionExits, QWidget* parent)
    : QFrame(parent), actions_(std::move(actions)), portionExits_(portionExits) {
  setObjectName(QStringLiteral("kitchen-ticket"));
  const AppLocalizations& l10n = l10nOf(parent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);

  auto* header = new KitchenTicketHeader(this);
  header->setObjectName(QStringLiteral("kitchen-ticket-header"));
  header->setOnPressed([this] {
    if (actions_.toggle) actions_.toggle();
  });
  header_ = header;
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(6, 6, 6, 6);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  name_ = kitchenLabel(QString(), header, 16, true);
  name_->setObjectName(QStringLiteral("kitchen-ticket-name"));
  texts->addWidget(name_);
  options_ = kitchenLabel(QString(), header, 13, false, palette::mutedText);
  texts->addWidget(options_);
  note_ = kitchenLabel(QString(), header, 13, false, kitchenAmber);
  QFont italic = note_->font();
  italic.setItalic(true);
  note_->setFont(italic);
  texts->addWidget(note_);
  headerRow->addLayout(texts, 1);
  quantityBox_ = new QWidget(header);
  auto* quantityRow = new QHBoxLayout(quantityBox_);
  quantityRow->setContentsMargins(0, 0, 0, 0);
  headerRow->addWidget(quantityBox_, 0, Qt::AlignTop);
  chevron_ = new IconView(QStringLiteral("expand_less"), 22, QColor::fromRgb(palette::mutedText), header);
  chevron_->setObjectName(QStringLiteral("kitchen-ticket-chevron"));
  headerRow->addWidget(chevron_, 0, Qt::AlignTop);
  column->addWidget(header);

  auto* statusRow = new QHBoxLayout;
  tagsBox_ = new QWidget(this);
  auto* tags = new FlowLayout(tagsBox_, 6, 6);
  tags->setContentsMargins(0, 0, 0, 0);
  statusRow->addWidget(tagsBox_, 1);
  doneFirst_ = new PrimaryButton(l10n.text(kitchen_texts::doneOne), this);
  doneFirst_->setObjectName(QStringLiteral("kitchen-done-first"));
  doneFirst_->setToolTip(l10n.text(kitchen_texts::doneTip));
  doneFirst_->setOnPressed([this] {
    if (actions_.doneFirst) actions_.doneFirst();
  });
  statusRow->addWidget(doneFirst_, 0, Qt::AlignTop);
  column->addLayout(statusRow);
  ageBox_ = new QWidget(this);  // lives in the tags flow, rebuilt with the tags
  ageBox_->hide();

  divider_ = new Divider(Qt::Horizontal, this, palette::outline, 1);
  column->addWidget(divider_);
  // Rows keep their heights while the card grows for a new one, and only those in view are built.
  rows_ = new KeyedList(this);
  rows_->setObjectName(QStringLiteral("kitchen-ticket-rows"));
  rows_->buildOnlyInView();
  rows_->setSpacing(0, 8);
  column->addWidget(rows_);
  // A card beside a taller one in its row is stretched to its height: the room goes below.
  column->addStretch(1);

  // The card paints its own surface and outline (paintEvent); the outline takes its pixel.
  setContentsMargins(1, 1, 1, 1);
  const QWidget* scope = parent ? parent : this;
  platform::ProviderContainer* container = platform::providerContainerOf(scope);
  clock_ = container ? container->read(deviceClockProvider) : &platform::systemClock();
  scheduler_ = container ? container->read(sessionSchedulerProvider) : &platform::systemScheduler();
}

void KitchenTicketCard::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  updateAge(false);
}

namespace {

QSet<QString> busyPortionsOf(const KitchenDishLine& line, const QSet<QString>& busyItemIds) {
  QSet<QString> busy;
  if (busyItemIds.isEmpty()) return busy;
  for (const KitchenPortion& portion : line.portions) {
    if (busyItemIds.contains(portion.itemId)) busy.insert(portion.itemId);
  }
  return busy;
}

}  // namespace

bool KitchenTicketCard::showsLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds) const {
  return ageBucket_ >= 0 && expanded == expanded_ && line == line_ && busyPortionsOf(line, busyItemIds) == busyShown_;
}

void KitchenTicketCard::setLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds) {
  busyShown_ = busyPortionsOf(line, busyItemIds);
  const bool newAge = line.oldestOrderTime() != line_.oldestOrderTime() || ageBucket_ < 0;
  const bool headerChanged = line.name != line_.name || line.options != line_.options || line.note != line_.note ||
                             line.totalQuantity() != line_.totalQuantity() || expanded != expanded_;
  const bool tagsChanged = !(line.portions == line_.portions);
  line_ = line;
  expanded_ = expanded;
  const AppLocalizations& l10n = l10nOf(this);
  if (headerChanged || name_->text().isEmpty()) {
    name_->setText(line.name);
    capKitchenLines(name_, 2);
    options_->setText(line.options.join(QStringLiteral(", ")));
    options_->setVisible(!line.options.isEmpty());
    capKitchenLines(options_, 2);
    note_->setText(line.note);
    note_->setVisible(!line.note.isEmpty());
    capKitchenLines(note_, 3);
    clearKitchenLayout(quantityBox_->layout());
    quantityBox_->layout()->addWidget(kitchenQuantityBadge(line.totalQuantity(), false, quantityBox_));
    static_cast<IconView*>(chevron_)->setName(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    chevron_->setToolTip(l10n.text(expanded ? kitchen_texts::collapse : kitchen_texts::showPortions));
    header_->setToolTip(chevron_->toolTip());
  }
  const QString firstId = line.portions.isEmpty() ? QString() : line.portions.first().itemId;
  doneFirst_->setEnabled(!busyItemIds.contains(firstId));
  if (tagsChanged || newAge) updateAge(true);
  divider_->setVisible(expanded);
  rebuildRows();
}

QString KitchenTicketCard::portionRowKey(const QString& itemId) const {
  const int starts = rowStarts_.value(itemId);
  return starts == 0 ? itemId : itemId + QLatin1Char('#') + QString::number(starts);
}

QWidget* KitchenTicketCard::makePortionRow(const KitchenPortion& portion) {
  std::function<void()> onDone = [this, id = portion.itemId] {
    for (const KitchenPortion& p : line_.portions) {
      if (p.itemId == id && actions_.done) actions_.done(p);
    }
  };
  auto* portionRow = new PortionRow(portion, busyShown_.contains(portion.itemId), std::move(onDone), rows_);
  auto* exit = new ExitCollapse(portionRow, rows_);
  exit->setObjectName(QStringLiteral("portion-exit:") + portion.itemId);
  portionExits_->insert(portion.itemId, exit);
  portionRows_.insert(portion.itemId, portionRow);
  rowWidgets_.insert(portion.itemId, exit);
  return exit;
}

void KitchenTicketCard::rebuildRows() {
  const QList<KitchenPortion> portions = expanded_ ? line_.portions : QList<KitchenPortion>{};
  QSet<QString> shown;
  for (const KitchenPortion& portion : portions) {
    shown.insert(portion.itemId);
    // A row whose exit handle was dropped (its attempt ended) starts again from a fresh one under
    // a new key, so a portion that stays or comes back is never left collapsed.
    const QPointer<QWidget> row = rowWidgets_.value(portion.itemId);
    const QPointer<ExitCollapse> handle = portionExits_->value(portion.itemId);
    if (row && handle.data() != row.data()) {
      rowStarts_[portion.itemId] += 1;
      rowWidgets_.remove(portion.itemId);
      portionRows_.remove(portion.itemId);
    }
  }
  for (auto it = rowWidgets_.begin(); it != rowWidgets_.end();) {
    if (shown.contains(it.key())) {
      ++it;
      continue;
    }
    portionRows_.remove(it.key());
    rowStarts_.remove(it.key());
    it = rowWidgets_.erase(it);
  }
  // The list keeps the rows whose keys stay, and with them their places: a line that did not
  // change lays out nothing again.
  setKeyedValues(
      *rows_, portions, [this](const KitchenPortion& portion) { return portionRowKey(portion.itemId); },
      [this](const KitchenPortion& portion, int) { return makePortionRow(portion); },
      [this](QWidget*, const KitchenPortion& portion, int) {
        if (PortionRow* row = portionRows_.value(portion.itemId)) {
          row->setPortion(portion, busyShown_.contains(portion.itemId));
        }
      });
  rows_->setVisible(!portions.isEmpty());
}

void KitchenTicketCard::tick() {
  // A card out of view waits: it is brought up to date when it shows again.
  if (isVisible()) updateAge(false);
}

void KitchenTicketCard::scheduleTick() {
  const QDateTime now = clock_->now();
  const qint64 wait = msUntilOrderAgeChanges(line_.oldestOrderTime(), now);
  if (wait < 0) {
    ticker_.cancel();
    return;
  }
  ticker_ = scheduler_->singleShot(std::chrono::milliseconds(wait), [this] { tick(); });
}

void KitchenTicketCard::updateAge(bool force) {
  const QDateTime now = clock_->now();
  const QDateTime oldest = line_.oldestOrderTime();
  const int bucket = ticketAgeBucket(oldest, now);
  const bool tooLong = isWaitingTooLong(oldest, now);
  if (isVisible()) scheduleTick();
  if (!force && bucket == ageBucket_ && tooLong == waitingTooLong_) return;
  const bool barChanged = tooLong != waitingTooLong_;
  ageBucket_ = bucket;
  waitingTooLong_ = tooLong;
  const AppLocalizations& l10n = l10nOf(this);
  QLayout* tags = tagsBox_->layout();
  clearKitchenLayout(tags);
  for (const QString& tag : placeTagsOf(line_, l10n)) {
    auto* chip = new StatusChip(tag, ChipTone::primary, {}, false, tagsBox_);
    chip->setObjectName(QStringLiteral("kitchen-place-tag"));
    tags->addWidget(chip);
  }
  auto* age = new StatusChip(orderAgeText(l10n, oldest, now), tooLong ? ChipTone::destructive : ChipTone::neutral, {},
                             false, tagsBox_);
  age->setObjectName(QStringLiteral("kitchen-ticket-age"));
  if (tooLong) age->setToolTip(l10n.text(kitchen_texts::waitingTooLongTip));
  tags->addWidget(age);
  // The chips paint themselves; the card repaints for its warning bar only.
  if (barChanged) update();
}

void KitchenTicketCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCardSurface(painter, rect(), ticketRadius, Qt::SolidLine);
  if (!waitingTooLong_) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(palette::danger));
  painter.drawRoundedRect(QRectF(1, 14, waitingTooLongBarWidth, height() - 28), 2, 2);
}

PendingDishPreview::PendingDishPreview(QWidget* parent) : QFrame(parent) {
  // The preview paints its own surface and dashed outline (paintEvent); the outline takes its pixel.
  setContentsMargins(1, 1, 1, 1);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(14, 10, 14, 10);
  auto* texts = new QVBoxLayout;
  name_ = kitchenLabel(QString(), this, 14, true);
  tags_ = kitchenLabel(QString(), this, 12, false, palette::mutedText);
  tags_->setWordWrap(false);
  texts->addWidget(name_);
  texts->addWidget(tags_);
  row_->addLayout(texts, 1);
}

void PendingDishPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCardSurface(painter, rect(), previewRadius, Qt::DashLine);
}

void PendingDishPreview::setLine(const KitchenDishLine& line) {
  const AppLocalizations& l10n = l10nOf(this);
  // The same line in the same language draws the same: its chip is not made again.
  if (line_ == line && localeName_ == l10n.localeName()) return;
  line_ = line;
  localeName_ = l10n.localeName();
  name_->setText(line.name);
  capKitchenLines(name_, 2);
  const QStringList tags = placeTagsOf(line, l10n);
  tags_->setText(tags.join(QStringLiteral(", ")));
  tags_->setVisible(!tags.isEmpty());
  delete chip_;
  chip_ =
      new StatusChip(QStringLiteral("×") + QString::number(line.totalQuantity()), ChipTone::neutral, {}, false, this);
  row_->addWidget(chip_, 0, Qt::AlignVCenter);
}

KitchenScreen::KitchenScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("kitchen-screen"));
  const AppLocalizations& l10n = l10nOf(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());

  actions_ = new QWidget(this);
  actions_->setObjectName(QStringLiteral("kitchen-actions"));
  actionRow_ = new QHBoxLayout(actions_);
  actionRow_->setContentsMargins(0, 0, 0, 0);
  actionRow_->setSpacing(6);
  feedback_ = new SecondaryButton(QString(), actions_);
  feedback_->setObjectName(QStringLiteral("kitchen-feedback"));
  feedback_->setIconName(QStringLiteral("rate_review"));
  feedback_->setFixedSize(44, 44);
  feedback_->setHorizontalPadding(0);
  feedback_->setToolTip(l10n.text(kitchen_texts::feedbackTip));
  feedback_->setOnPressed([this] {
    if (platform::Router* router = platform::Router::of(this)) {
      platform::spawn(router->push(QStringLiteral("/kitchen/feedback")), kitchenLogTag);
    }
  });
  refresh_ = new RefreshButton(
      actions_, [container] { return reloadKitchenOrders(container); }, RefreshScope::callbackOnly);
  refresh_->setObjectName(QStringLiteral("kitchen-refresh"));
  refresh_->setToolTip(l10n.text(kitchen_texts::refreshTip));
  actionRow_->addWidget(feedback_);
  actionRow_->addWidget(refresh_);

  auto* body = new QWidget(this);
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(0);
  bodyColumn->addWidget(new ConnectionBanner(body));

  boardBox_ = new QWidget(body);
  auto* board = new QVBoxLayout(boardBox_);
  board->setContentsMargins(0, 0, 0, 0);
  board->setSpacing(0);
  stale_ = new StaleDataBanner(
      l10n.text(state_texts::staleMessage),
      [container] { platform::spawn(reloadKitchenOrders(container), kitchenLogTag); }, l10n.text(state_texts::retry),
      boardBox_);
  board->addWidget(stale_);
  waitingBanner_ = new QWidget(boardBox_);
  waitingBanner_->setObjectName(QStringLiteral("kitchen-waiting-banner"));
  auto* waitingRow = new QHBoxLayout(waitingBanner_);
  waitingRow->setContentsMargins(16, 10, 16, 10);
  waitingRow->addWidget(new IconView(QStringLiteral("schedule"), 18, QColor::fromRgb(kitchenAmber), waitingBanner_));
  waitingText_ = kitchenLabel(QString(), waitingBanner_, 13, true, kitchenAmber);
  capKitchenLines(waitingText_, 2);
  waitingRow->addWidget(waitingText_, 1);
  board->addWidget(waitingBanner_);

  auto* scroll = new QScrollArea(boardBox_);
  scroll->setObjectName(QStringLiteral("kitchen-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* contentColumn = new QVBoxLayout(content);
  contentColumn->setContentsMargins(16, 12, 16, 24);
  contentColumn->setSpacing(12);

  lanes_ = new QWidget(content);
  lanes_->setObjectName(QStringLiteral("kitchen-lanes"));
  auto* lanesColumn = new QVBoxLayout(lanes_);
  lanesColumn->setContentsMargins(0, 0, 0, 0);
  lanesColumn->setSpacing(10);
  lanesColumn->addWidget(kitchenLaneHeader(l10n.text(kitchen_texts::inProgress), lanes_));
  cards_ = new KeyedList(lanes_);
  cards_->setObjectName(QStringLiteral("kitchen-cards"));
  cards_->buildOnlyInView();
  cards_->setSpacing(cardGap, cardGap);
  lanesColumn->addWidget(cards_);
  pendingHeader_ = kitchenLaneHeader(l10n.text(kitchen_texts::toAccept), lanes_);
  lanesColumn->addWidget(pendingHeader_);
  pending_ = new KeyedList(lanes_);
  pending_->buildOnlyInView();
  pending_->setSpacing(cardGap, cardGap);
  lanesColumn->addWidget(pending_);
  contentColumn->addWidget(lanes_);

  empty_ = new QWidget(content);
  empty_->setObjectName(QStringLiteral("kitchen-empty"));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(0, 24, 0, 0);
  emptyColumn->setSpacing(10);
  emptyIcon_ = new QLabel(empty_);
  emptyColumn->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
  emptyTitle_ = kitchenLabel(QString(), empty_, 17, true);
  emptyTitle_->setObjectName(QStringLiteral("kitchen-empty-title"));
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyTitle_);
  emptyBody_ = kitchenLabel(QString(), empty_, 14, false, palette::mutedText);
  emptyBody_->setObjectName(QStringLiteral("kitchen-empty-body"));
  emptyBody_->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyBody_);
  emptyPendingHeader_ = kitchenLaneHeader(l10n.text(kitchen_texts::toAccept), empty_);
  emptyColumn->addWidget(emptyPendingHeader_);
  emptyPending_ = new KeyedList(empty_);
  emptyPending_->buildOnlyInView();
  emptyPending_->setSpacing(cardGap, cardGap);
  emptyColumn->addWidget(emptyPending_);
  contentColumn->addWidget(empty_);
  contentColumn->addStretch(1);
  scroll->setWidget(content);

  board->addWidget(
      new RefreshableScroll(
          scroll, [container] { return reloadKitchenOrders(container); }, boardBox_, RefreshScope::callbackOnly),
      1);
  states_ = new KeptViewsStack(boardBox_, body);
  states_->setStateViewKey(QStringLiteral("kitchen-state"));
  bodyColumn->addWidget(gateWork(states_, body), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new WorkScreenScaffold(l10n.text(kitchen_texts::kitchenTitle), body, {actions_}, this));
  updateView();
}

void KitchenScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  consumer_.scheduleUpdate();
}

std::optional<QString> KitchenScreen::liveItemStatus(const QString& itemId) {
  const platform::AsyncValue<OrderList> live = consumer_.read(liveOrdersProvider);
  if (!live.hasValue()) return std::nullopt;
  for (const Order& order : live.value()) {
    for (const OrderItem& item : order.items) {
      if (item.id == itemId) return item.status;
    }
  }
  return std::nullopt;
}

void KitchenScreen::updateActions(qint64 itemsToMake) {
  const FormFactor form = formFactorOf(this);
  const AppLocalizations& l10n = l10nOf(this);
  const QString full = QString::number(itemsToMake) + l10n.text(kitchen_texts::itemsToMakeSuffix);
  const QString key = itemsToMake > 0 ? QString::number(static_cast<int>(form)) + full : QString();
  if (key != itemsChipKey_) {
    itemsChipKey_ = key;
    delete itemsChip_;
    itemsChip_ = nullptr;
    if (itemsToMake > 0) {
      const bool mobile = form == FormFactor::mobile;
      itemsChip_ = new StatusChip(mobile ? QString::number(itemsToMake) : full, ChipTone::warning,
                                  mobile ? QStringLiteral("soup_kitchen") : QString(), false, actions_);
      itemsChip_->setObjectName(QStringLiteral("kitchen-items-chip"));
      if (mobile) itemsChip_->setToolTip(full);
      actionRow_->insertWidget(0, itemsChip_);
    }
  }
  feedback_->setVisible(form == FormFactor::desktop);
  refresh_->setVisible(form != FormFactor::mobile);
}

void KitchenScreen::fillCard(QWidget* exit, const KitchenDishLine& line) {
  auto* card = exit->findChild<KitchenTicketCard*>(QStringLiteral("ve:") + line.key);
  if (!card) return;
  lineExitKeys_.insert(line.key, static_cast<ExitCollapse*>(exit));
  // A card whose line, state and busy portions stay keeps its rows and its actions: an event
  // changes one or two lines of the board.
  const bool expanded = !collapsedLineKeys_.contains(line.key);
  if (card->showsLine(line, expanded, busyItemIds_)) return;
  // The card's actions read the line of this build.
  const QPointer<KitchenScreen> self(this);
  KitchenTicketCard::Actions actions{.toggle =
                                         [self, key = line.key] {
                                           if (self) self->toggleLine(key);
                                         },
                                     .doneFirst =
                                         [self, line] {
                                           if (self && !line.portions.isEmpty()) {
                                             platform::spawn(self->markPortionReady(line, line.portions.first()),
                                                             kitchenLogTag);
                                           }
                                         },
                                     .done =
                                         [self, line](const KitchenPortion& portion) {
                                           if (self) platform::spawn(self->markPortionReady(line, portion), kitchenLogTag);
                                         }};
  card->setActions(std::move(actions));
  card->setLine(line, expanded, busyItemIds_);
}

void KitchenScreen::toggleLine(const QString& key) {
  if (!collapsedLineKeys_.remove(key)) collapsedLineKeys_.insert(key);
  updateView();
}

void KitchenScreen::updateView() {
  const platform::AsyncValue<OrderList> live = consumer_.watch(liveOrdersProvider);
  const OrderList orders = live.hasValue() ? live.value() : OrderList{};
  const OrderList shown = applyLocalItemStatuses(orders, localItemStatuses_);
  const KitchenBoard board = boardBuilder_.build(shown);
  const QList<KitchenDishLine> pendingLines = previewBuilder_.buildPreview(shown);
  const AppLocalizations& l10n = l10nOf(this);
  const AsyncPhase phase = phaseOf(live);
  const double innerWidth = std::max(0, width() - 32);
  const int columns = std::max(1, gridColumnsForWidth(this, innerWidth));
  BoardInputs inputs{.phase = phase,
                     .stale = live.hasError(),
                     .error = live.error(),
                     .board = board,
                     .pendingLines = pendingLines,
                     .columns = columns,
                     .form = formFactorOf(this),
                     .localeName = l10n.localeName(),
                     .busyItemIds = busyItemIds_,
                     .collapsedLineKeys = collapsedLineKeys_};
  if (shownInputs_ == inputs) return;
  shownInputs_ = std::move(inputs);
  updateActions(board.itemsToMake());

  if (phase != AsyncPhase::data) {
    const QPointer<platform::ProviderContainer> container(&consumer_.container());
    AsyncViewTexts texts{.onRetry = [container] { platform::spawn(reloadKitchenOrders(container), kitchenLogTag); },
                         .retryLabel = l10n.text(state_texts::retry),
                         .retryingMessage = l10n.text(state_texts::retryingMessage),
                         .errorText = l10n.text(errors::texts::cannotReachServer),
                         .errorTextFor = [&l10n](std::exception_ptr error) -> std::optional<QString> {
                           if (!error) return std::nullopt;
                           return errorMessage(error, l10n);
                         }};
    const KeptViewsStack::Shown shown = KeptViewsStack::shownIn(phase);
    const std::exception_ptr error = live.error();
    states_->showStateView(shown, QString(),
                           [phase, &texts, &error] { return asyncStateViewFor(phase, texts, error); });
    return;
  }
  states_->showData();
  stale_->setVisible(live.hasError());
  const bool hasLines = !board.lines.isEmpty();
  waitingBanner_->setVisible(hasLines && board.waitingOrderCount > 0);
  waitingText_->setText(QString::number(board.waitingOrderCount) + l10n.text(kitchen_texts::waitingSuffix));

  auto makePending = [this](const KitchenDishLine& line, int) -> QWidget* {
    auto* preview = new PendingDishPreview(this);
    preview->setObjectName(QStringLiteral("waiting:") + line.key);
    preview->setLine(line);
    return preview;
  };
  auto updatePending = [](QWidget* child, const KitchenDishLine& line, int) {
    static_cast<PendingDishPreview*>(child)->setLine(line);
  };
  auto pendingKey = [](const KitchenDishLine& line) -> QString { return QStringLiteral("waiting:") + line.key; };

  lanes_->setVisible(hasLines);
  empty_->setVisible(!hasLines);
  if (hasLines) {
    cards_->setColumns(columns);
    pending_->setColumns(columns);
    setKeyedValues(
        *cards_, board.lines, [](const KitchenDishLine& line) -> QString { return QStringLiteral("ve:") + line.key; },
        [this](const KitchenDishLine& line, int index) -> QWidget* {
          const QString key = line.key;
          auto* card = new KitchenTicketCard({}, &portionExitKeys_, this);
          card->setObjectName(QStringLiteral("ve:") + key);
          auto* fade = new StaggeredFadeIn(index, card);
          fade->setKey(QStringLiteral("ve:") + key);
          auto* exit = new ExitCollapse(fade, this);
          exit->setObjectName(QStringLiteral("ve-exit:") + key);
          fillCard(exit, line);
          return exit;
        },
        [this](QWidget* exit, const KitchenDishLine& line, int) { fillCard(exit, line); });
    pendingHeader_->setVisible(!pendingLines.isEmpty());
    setKeyedValues(*pending_, pendingLines, pendingKey, makePending, updatePending);
    emptyPending_->setItems({}, [](int) -> QWidget* { return nullptr; });
    return;
  }
  cards_->setItems({}, [](int) -> QWidget* { return nullptr; });
  pending_->setItems({}, [](int) -> QWidget* { return nullptr; });
  const bool onlyWaiting = board.onlyWaiting();
  emptyIcon_->setPixmap(iconPixmap(onlyWaiting ? QStringLiteral("shopping_cart") : QStringLiteral("check_circle"), 56,
                                   QColor::fromRgb(onlyWaiting ? kitchenAmber : palette::success)));
  emptyTitle_->setText(l10n.text(onlyWaiting ? kitchen_texts::waitingTitle : kitchen_texts::nothingTitle));
  emptyBody_->setText(onlyWaiting
                          ? l10n.text(kitchen_texts::waitingBodyPrefix) + QString::number(board.waitingOrderCount) +
                                l10n.text(kitchen_texts::waitingBodySuffix)
                          : l10n.text(kitchen_texts::nothingBody));
  emptyPendingHeader_->setVisible(!pendingLines.isEmpty());
  emptyPending_->setColumns(1);
  setKeyedValues(*emptyPending_, pendingLines, pendingKey, makePending, updatePending);
}

QCoro::Task<> KitchenScreen::markPortionReady(KitchenDishLine line, KitchenPortion portion) {
  const QString itemId = portion.itemId;
  if (busyItemIds_.contains(itemId)) co_return;
  const QPointer<KitchenScreen> self(this);
  const QPointer<platform::ProviderContainer> container(&consumer_.container());
  const std::optional<QString> previous = liveItemStatus(itemId);
  busyItemIds_.insert(itemId);
  if (previous) localItemStatuses_.insert(itemId, *previous);
  updateView();

  // The exit is looked up when it is due, so it plays on the widget of the build then shown.
  const bool wholeCard = line.portions.size() <= 1;
  std::function<QCoro::Task<>()> waitForExit = [self, itemId, key = line.key, wholeCard]() {
    QPointer<ExitCollapse> handle;
    if (self) handle = wholeCard ? self->lineExitKeys_.value(key) : self->portionExitKeys_.value(itemId);
    return playKitchenExit(handle);
  };
  std::exception_ptr failure;
  try {
    if (!container) co_return;
    co_await container->notifier(liveOrdersProvider).markItemReady(itemId, std::move(waitForExit));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  const AppLocalizations& l10n = l10nOf(this);
  if (failure) {
    showToast(this, errorMessage(failure, l10n), false);
  } else {
    showToast(this, l10n.text(kitchen_texts::markedReady) + line.name, true);
  }
  portionExitKeys_.remove(itemId);
  busyItemIds_.remove(itemId);
  localItemStatuses_.remove(itemId);
  updateView();
  // A card that played its exit but whose line still has work (the write failed, or another
  // portion of the dish came in meanwhile) shows again.
  if (wholeCard) {
    if (auto* exit = qobject_cast<ExitCollapse*>(cards_->childFor(QStringLiteral("ve:") + line.key))) {
      restoreKitchenCard(exit);
    }
  }
}

}  // namespace corvel
