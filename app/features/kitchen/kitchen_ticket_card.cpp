/*
 * Shows one dish line as a card with a header, place tags, an age chip and, when expanded, a row
 * for each portion. The card is built empty; setLine compares the new line with the one held,
 * updates the widgets that differ and then rebuilds the rows. The age runs apart from that: while
 * the card is visible, a one-shot timer refreshes it and sets the next one. Row exit handles live
 * in a map passed in by pointer, which must outlast the card's use of it.
 */
#include "app/features/kitchen/kitchen_ticket_card.h"

#include "app/auth/auth_providers.h"
#include "app/core/errors/error_texts.h"
#include "app/core/format/duration_format.h"
#include "app/core/startup/device_clock.h"
#include "app/features/kitchen/kitchen_style.h"
#include "app/features/kitchen/kitchen_texts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/divider.h"
#include "app/ui/flow_layout.h"
#include "app/ui/icons.h"
#include "app/ui/lists/keyed_list.h"
#include "app/ui/palette.h"
#include "app/ui/pressable_ink_tile.h"
#include "app/ui/primary_button.h"
#include "app/ui/states/state_texts.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>

namespace corvel {
namespace {

constexpr qint64 ticketTooLongMicroseconds = 600'000'000;
constexpr int waitingTooLongBarWidth = 4;
constexpr qreal ticketRadius = 20;

// The header of a ticket: one focusable pressable area with a hover tint.
class KitchenTicketHeader final : public PressableInkTile {
 public:
  using PressableInkTile::PressableInkTile;

 protected:
  void paintEvent(QPaintEvent*) override {
    // At rest nothing is painted, so the card's own surface shows through.
    if (!states().testFlag(InteractionState::hovered) && !states().testFlag(InteractionState::focused)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(palette::surfaceMuted));
    painter.drawRoundedRect(rect(), 12, 12);
  }
};

// Narrows the busy set to this line's portions, so a portion being marked on another card does not
// make this card look changed.
QSet<QString> busyPortionsOf(const KitchenDishLine& line, const QSet<QString>& busyItemIds) {
  QSet<QString> busy;
  if (busyItemIds.isEmpty()) return busy;
  for (const KitchenPortion& portion : line.portions) {
    if (busyItemIds.contains(portion.itemId)) busy.insert(portion.itemId);
  }
  return busy;
}

}  // namespace

// Maps an age to a number that changes only when a new second (in the first minute) or a new
// minute begins: 45 seconds give 45, 60 give 61, 125 give 62. The two ranges never meet, and a
// time in the future counts as 0. The result is never negative, which leaves negative values free
// to mean that no age has been shown yet.
int ticketAgeBucket(const QDateTime& oldest, const QDateTime& now) {
  const qint64 seconds = oldest.secsTo(now);
  if (seconds < 0 || oldest.msecsTo(now) < 0) return 0;
  if (seconds < 60) return static_cast<int>(seconds);
  return static_cast<int>(seconds / 60 + 60);
}

// The limit is inclusive: at exactly ten minutes 600,000 ms become 600,000,000 microseconds and
// the answer is true, one millisecond earlier it is false.
bool isWaitingTooLong(const QDateTime& oldest, const QDateTime& now) {
  return oldest.msecsTo(now) * 1000 >= ticketTooLongMicroseconds;
}

// Places appear once, in the order of their first portion: tables 5, 5 and 3 give the tags 5 and
// 3. Being remote outranks a table number.
QStringList placeTagsOf(const KitchenDishLine& line, const AppLocalizations& texts) {
  QStringList tags;
  for (const KitchenPortion& portion : line.portions) {
    const QString tag = portion.isRemote ? texts.text(kitchen_texts::remoteCustomer)
                                         : portion.tableNumber.value_or(texts.text(kitchen_texts::noTable));
    if (!tags.contains(tag)) tags << tag;
  }
  return tags;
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
    // Actions may be left unset, so each is tested before it is called.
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
  // The zero is a placeholder until setLine writes the line's total.
  quantity_ = kitchenQuantityBadge(0, false, header);
  headerRow->addWidget(quantity_, 0, Qt::AlignTop);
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
  // Outside a provider container the card falls back to the system clock and scheduler; inside
  // one, both come from its providers, so the time shown and the timer can be replaced together.
  clock_ = container ? container->read(deviceClockProvider) : &platform::systemClock();
  scheduler_ = container ? container->read(sessionSchedulerProvider) : &platform::systemScheduler();
}

void KitchenTicketCard::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Catches up on the time spent hidden and starts the timer again, since tick does nothing on a
  // hidden card and so sets no further one.
  updateAge(false);
}

// True only if setLine would change nothing. A negative age bucket marks a card that has not shown
// an age, so a new card is not mistaken for one already filled, even if the line equals its
// default.
bool KitchenTicketCard::showsLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds) const {
  return ageBucket_ >= 0 && expanded == expanded_ && line == line_ && busyPortionsOf(line, busyItemIds) == busyShown_;
}

// The comparisons with the old line come first, then the fields are replaced, then the widgets are
// updated from them. Moving the assignment up would make every comparison find no change.
void KitchenTicketCard::setLine(const KitchenDishLine& line, bool expanded, const QSet<QString>& busyItemIds) {
  busyShown_ = busyPortionsOf(line, busyItemIds);
  const bool newAge = line.oldestOrderTime() != line_.oldestOrderTime() || ageBucket_ < 0;
  // The name, options and note make the line's key, so a card sets them once; the chevron follows
  // a toggle; the count changes in place.
  const bool textsChanged = !filled_ || line.name != line_.name || line.options != line_.options || line.note != line_.note;
  const bool openingChanged = !filled_ || expanded != expanded_;
  const AppLocalizations& l10n = l10nOf(this);
  // The tags show the places only: a portion's new status leaves them as they are.
  const QStringList tags = placeTagsOf(line, l10n);
  // Without an age chip the card has never been through showTags, so the first fill goes there
  // even if the line has no tags.
  const bool tagsChanged = tags != shownTags_ || !ageChip_;
  line_ = line;
  expanded_ = expanded;
  filled_ = true;
  if (textsChanged) {
    name_->setText(line.name);
    capKitchenLines(name_, 2);
    options_->setText(line.options.join(QStringLiteral(", ")));
    options_->setVisible(!line.options.isEmpty());
    capKitchenLines(options_, 2);
    note_->setText(line.note);
    note_->setVisible(!line.note.isEmpty());
    capKitchenLines(note_, 3);
  }
  quantity_->setLabel(kitchenQuantityText(line.totalQuantity()), quantity_->tone());
  if (openingChanged) {
    static_cast<IconView*>(chevron_)->setName(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    chevron_->setToolTip(l10n.text(expanded ? kitchen_texts::collapse : kitchen_texts::showPortions));
    header_->setToolTip(chevron_->toolTip());
  }
  const QString firstId = line.portions.isEmpty() ? QString() : line.portions.first().itemId;
  // The button acts on the first portion, so only that portion being busy disables it; the others
  // have buttons in their own rows.
  doneFirst_->setEnabled(!busyItemIds.contains(firstId));
  // showTags ends with a forced age update of its own, hence the either-or.
  if (tagsChanged) {
    showTags(tags);
  } else if (newAge) {
    updateAge(true);
  }
  divider_->setVisible(expanded);
  rebuildRows();
}

// The first row of item a7 has the key "a7", its first restart "a7#1", the next "a7#2". The
// changed key is what makes the list build a new row instead of keeping the collapsed one.
QString KitchenTicketCard::portionRowKey(const QString& itemId) const {
  const int starts = rowStarts_.value(itemId);
  return starts == 0 ? itemId : itemId + QLatin1Char('#') + QString::number(starts);
}

QWidget* KitchenTicketCard::makePortionRow(const KitchenPortion& portion) {
  // Captures the id and looks the portion up when pressed: the row outlives changes of the line,
  // and the action must get the portion as it is then. If it has left the line, nothing happens.
  std::function<void()> onDone = [this, id = portion.itemId] {
    for (const KitchenPortion& p : line_.portions) {
      if (p.itemId == id && actions_.done) actions_.done(p);
    }
  };
  auto* portionRow = new PortionRow(portion, busyShown_.contains(portion.itemId), std::move(onDone), rows_);
  auto* exit = new ExitCollapse(portionRow, rows_);
  exit->setObjectName(QStringLiteral("portion-exit:") + portion.itemId);
  // The same wrapper goes into the shared exit map and into rowWidgets_. rebuildRows compares the
  // two to learn whether the handle was dropped or replaced since.
  portionExits_->insert(portion.itemId, exit);
  portionRows_.insert(portion.itemId, portionRow);
  rowWidgets_.insert(portion.itemId, exit);
  return exit;
}

// Brings the rows in line with line_, expanded_ and busyShown_, so setLine must have stored all
// three. A collapsed card is treated as having no portions, which removes its rows and their
// bookkeeping.
void KitchenTicketCard::rebuildRows() {
  const QList<KitchenPortion> portions = expanded_ ? line_.portions : QList<KitchenPortion>{};
  QSet<QString> shown;
  for (const KitchenPortion& portion : portions) {
    shown.insert(portion.itemId);
    // A row whose exit handle was dropped (its attempt ended) starts again from a fresh one under
    // a new key, so a portion that stays or comes back is never left collapsed.
    const QPointer<QWidget> row = rowWidgets_.value(portion.itemId);
    const QPointer<ExitCollapse> handle = portionExits_->value(portion.itemId);
    // A row that no longer exists has no wrapper to compare, so it keeps its key and is simply
    // built again when needed. Only a living row whose handle is missing or different gets the
    // next key.
    if (row && handle.data() != row.data()) {
      rowStarts_[portion.itemId] += 1;
      rowWidgets_.remove(portion.itemId);
      portionRows_.remove(portion.itemId);
    }
  }
  // Portions no longer shown lose their restart count too, so one that returns later begins again
  // with its plain id as key.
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
        // The list builds rows only in view, so a portion may have no row yet; makePortionRow
        // gives it the current state when it is built.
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

// Sets a single timer for the moment the age text next changes. A negative wait means there is no
// such moment, and a pending timer is cancelled.
void KitchenTicketCard::scheduleTick() {
  const QDateTime now = clock_->now();
  const qint64 wait = msUntilOrderAgeChanges(line_.oldestOrderTime(), now);
  if (wait < 0) {
    ticker_.cancel();
    return;
  }
  ticker_ = scheduler_->singleShot(std::chrono::milliseconds(wait), [this] { tick(); });
}

// Without force, the labels are touched only if the bucket or the warning changed. Force is for a
// new line or new tags, where an equal bucket does not prove that the chip is up to date.
void KitchenTicketCard::updateAge(bool force) {
  const QDateTime now = clock_->now();
  const QDateTime oldest = line_.oldestOrderTime();
  const int bucket = ticketAgeBucket(oldest, now);
  const bool tooLong = isWaitingTooLong(oldest, now);
  // Must stay above the early return: otherwise a tick that finds the same bucket would set no
  // further timer and the age would stand still.
  if (isVisible()) scheduleTick();
  if (!force && bucket == ageBucket_ && tooLong == waitingTooLong_) return;
  const bool barChanged = tooLong != waitingTooLong_;
  ageBucket_ = bucket;
  waitingTooLong_ = tooLong;
  const AppLocalizations& l10n = l10nOf(this);
  // The age chip shows its new text in place: the place tags before it stay, and only the chip
  // repaints (and the tags box lays out again only when its width changed).
  const QString text = orderAgeText(l10n, oldest, now);
  const ChipTone tone = tooLong ? ChipTone::destructive : ChipTone::neutral;
  if (ageChip_) {
    ageChip_->setLabel(text, tone);
  } else {
    ageChip_ = new StatusChip(text, tone, {}, false, tagsBox_);
    ageChip_->setObjectName(QStringLiteral("kitchen-ticket-age"));
    // Appended last, so it follows the place tags that showTags has already added.
    tagsBox_->layout()->addWidget(ageChip_);
  }
  ageChip_->setToolTip(tooLong ? l10n.text(kitchen_texts::waitingTooLongTip) : QString());
  // The chips paint themselves; the card repaints for its warning bar only.
  if (barChanged) update();
}

// Replaces the place tags but keeps the one age chip. It is taken out first because
// clearKitchenLayout hides and deletes every widget it finds in the layout.
void KitchenTicketCard::showTags(const QStringList& tags) {
  shownTags_ = tags;
  QLayout* flow = tagsBox_->layout();
  // The age chip stays, after the new tags.
  if (ageChip_) flow->removeWidget(ageChip_);
  clearKitchenLayout(flow);
  for (const QString& tag : tags) {
    auto* chip = new StatusChip(tag, ChipTone::primary, {}, false, tagsBox_);
    chip->setObjectName(QStringLiteral("kitchen-place-tag"));
    flow->addWidget(chip);
  }
  if (ageChip_) flow->addWidget(ageChip_);
  // Forced because the line may have changed along with its tags; on the first fill this call also
  // creates the age chip.
  updateAge(true);
}

void KitchenTicketCard::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintCardSurface(painter, rect(), ticketRadius, Qt::SolidLine, event->rect());
  if (!waitingTooLong_) return;
  // Drawn after the surface, which would cover it otherwise. The bar starts one pixel in, beside
  // the outline, and stops 14 pixels short of the top and bottom to clear the round corners: a
  // card 200 high gets a bar of 172.
  paintRoundedSurface(painter, QRect(1, 14, waitingTooLongBarWidth, height() - 28), 2, palette::danger, 0, event->rect());
}

}  // namespace corvel
