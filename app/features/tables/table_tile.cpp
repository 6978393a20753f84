/*
 * Draws one table as a rounded card and fills its labels from the TableStatus it holds. The
 * constructor picks the widgets once, by whether the table is in use: the money and paid labels,
 * or the hint to open. updateTexts() fills them at the end of construction, after setTable() and
 * on a language change, and branches on the same condition, so both must agree for the tile's
 * whole life. A left click released inside the tile hands the held table to the callback.
 */
#include "app/features/tables/table_tile.h"
#include "app/auth/session_time.h"
#include "app/core/math/saturating.h"

#include "app/core/format/money_format.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/announced_role.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/shown_text.h"
#include "app/ui/shrink_to_fit_label.h"
#include "platform/reactive/consumer.h"
#include "platform/reactive/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair tileServingText{"Đang phục vụ", "Serving"};
constexpr TextPair tileGuestsSuffix{" khách", " guests"};
constexpr TextPair tileMinutesSuffix{" phút", " min"};
constexpr TextPair tilePaidText{"Đã thu", "Paid"};
constexpr TextPair tileUnpaidText{"Chưa thu", "Unpaid"};
constexpr TextPair tileFreeText{"Trống", "Free"};
constexpr TextPair tileTapToOpen{"Chạm để mở bàn", "Tap to open"};

constexpr int tableTileRadius = 16;
constexpr int tilePadding = 14;

const platform::Clock& tileClock(const QWidget* view) { return sessionTimeOf(view).clock; }

}  // namespace

// The guests need a count above 0 and the minutes an opening time, so a table with neither gives
// an empty string. In English, 4 guests and a session opened 90 seconds ago give "4 guests · 1
// min".
QString tableTileDetails(const QWidget* view, const TableStatus& table, const platform::Clock& clock) {
  const AppLocalizations& texts = l10nOf(view);
  QStringList parts;
  if (table.guestCount > 0) parts.push_back(QString::number(table.guestCount) + texts.text(tileGuestsSuffix));
  if (const std::optional<qint64> minutes = minutesOpen(table, clock)) {
    parts.push_back(QString::number(*minutes) + texts.text(tileMinutesSuffix));
  }
  return parts.join(QStringLiteral(" · "));
}

TableTile::TableTile(TableStatus table, std::function<void(const TableStatus&)> onTap, QWidget* parent)
    : QWidget(parent), table_(std::move(table)), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("table-tile-") + table_.tableId);
  setFixedHeight(height);
  setCursor(Qt::PointingHandCursor);
  announceAsButton(this);
  const bool busy = table_.isOccupied();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(tilePadding, tilePadding, tilePadding, tilePadding);
  column->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  number_ = new PlainLabel(QString(), tablesFont(this, 20, true), busy ? palette::text : palette::mutedText, this);
  number_->setObjectName(QStringLiteral("number"));
  // The tile's height is fixed, so a long table number may take two text lines at most.
  number_->setMaximumHeight(number_->fontMetrics().lineSpacing() * 2);
  top->addWidget(number_, 1, Qt::AlignTop);
  if (busy) {
    auto* chip = new StatusChip(l10nOf(this).text(tileServingText), ChipTone::primary, {}, true, this);
    chip->setObjectName(QStringLiteral("serving"));
    top->addWidget(chip, 0, Qt::AlignTop);
  }
  column->addLayout(top);
  details_ = new PlainLabel(QString(), tablesFont(this, 13, false), palette::mutedText, this);
  details_->setObjectName(QStringLiteral("details"));
  column->addWidget(details_);
  column->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  // Only one branch's labels are created; the pointers of the other branch stay null for the life
  // of the tile.
  if (busy) {
    money_ = new ShrinkToFitLabel(QString(), this);
    money_->setObjectName(QStringLiteral("money"));
    money_->setFont(tablesFont(this, 17, true));
    bottom->addWidget(money_, 1);
    paid_ = new QLabel(this);
    paid_->setObjectName(QStringLiteral("paid"));
    paid_->setTextFormat(Qt::PlainText);
    paid_->setFont(tablesFont(this, 13, true));
    paid_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(paid_, 0);
  } else {
    openHint_ = new PlainLabel(QString(), tablesFont(this, 13, true), palette::accent, this);
    openHint_->setObjectName(QStringLiteral("open-hint"));
    bottom->addWidget(openHint_, 1);
  }
  column->addLayout(bottom);
  updateTexts();
}

// The new table must be in use or free as the one given at construction was, because updateTexts()
// writes to the labels of the matching branch. The board keeps to this by putting the status into
// the tile's key.
void TableTile::setTable(TableStatus table) {
  table_ = std::move(table);
  updateTexts();
}

void TableTile::updateTexts() {
  const AppLocalizations& texts = l10nOf(this);
  number_->setText(table_.tableNumber);
  if (!table_.isOccupied()) {
    details_->setText(texts.text(tileFreeText));
    openHint_->setText(texts.text(tileTapToOpen));
    // Taken after the labels are filled, so that the name matches the new texts.
    setAccessibleName(shownText(this));
    return;
  }
  details_->setText(tableTileDetails(this, table_, tileClock(this)));
  // The amount is the whole session, not what is left to pay: 200000 unpaid and 50000 paid show
  // 250000.
  money_->setText(formatMoney(saturatingAdd(table_.unpaidAmount, table_.paidAmount)));
  // Paid needs money taken and nothing left over. With 50000 paid and 200000 unpaid the tile still
  // says "Unpaid", and so does a session where both are 0.
  const bool paid = table_.paidAmount > 0 && table_.unpaidAmount == 0;
  paid_->setText(texts.text(paid ? tilePaidText : tileUnpaidText));
  QPalette colours = paid_->palette();
  colours.setColor(QPalette::WindowText, toneTextColor(paid ? ChipTone::primary : ChipTone::warning));
  paid_->setPalette(colours);
  setAccessibleName(shownText(this));
}

void TableTile::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Caps the paid label so that the amount beside it keeps its room: in a tile 200 wide it gets at
  // most 90. A free tile has no such label, hence the test.
  if (paid_) paid_->setMaximumWidth(static_cast<int>(width() * paidShareMax));
}

void TableTile::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) updateTexts();
}

void TableTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool busy = table_.isOccupied();
  painter.setPen(QPen(QColor::fromRgb(busy ? palette::accentStrong : palette::outline), busy ? 2 : 1));
  painter.setBrush(QColor::fromRgb(palette::surface));
  // The outline is centred on the path, so a pen 2 wide reaches 1 beyond it; the inset of 1 keeps
  // it inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), tableTileRadius, tableTileRadius);
}

void TableTile::mousePressEvent(QMouseEvent* event) {
  // QWidget's own handler ignores a press, and Qt then offers it to the parent. Accepting it makes
  // this tile receive the matching release.
  if (event->button() == Qt::LeftButton) event->accept();
}

void TableTile::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Qt sends the release here even when the pointer has left the tile, so the position is tested:
  // dragging off before letting go cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_(table_);
}

}  // namespace corvel
