/*
 * Lays out one request as a pressable card and fills it in from a Ticket. The constructor builds
 * the fixed parts without any text; showTicket then sets them and makes the status chip, and may
 * be called again to give the same tile another request. The press handler and the accessors read
 * what the last showTicket left. The frame is painted here, following the tile's interaction
 * states.
 */
#include "app/features/requests/ticket_tile.h"

#include "app/features/performance/dish_rating_card.h"
#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

// The category's icon on a square tinted with the accent.
class TicketCategoryBadge final : public QWidget {
 public:
  explicit TicketCategoryBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ticket-category-icon"));
    setFixedSize(40, 40);
  }
  void setIcon(const QString& icon) {
    // Keeps what glyphName returns, not the name passed in, so icon() gives the glyph.
    icon_ = glyphName(icon);
    update();
  }
  QString icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIconOnBadge(p, QRectF(rect()), 10, QColor::fromRgb(palette::accentTint), icon_,
                     QColor::fromRgb(palette::accent), 22);
  }

 private:
  QString icon_;
};

}  // namespace

TicketTile::TicketTile(std::function<void(const Ticket&)> open, QWidget* parent) : PressableInkTile(parent) {
  auto* inner = new QWidget(this);
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  icon_ = new TicketCategoryBadge(inner);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  auto* texts = makeColumn(nullptr, 4);
  title_ = new ElidedLabel({}, inner);
  title_->setObjectName(QStringLiteral("ticket-title"));
  title_->setFont(appFont(15, 700));
  title_->setColor(QColor::fromRgb(palette::text));
  texts->addWidget(title_);
  subtitle_ = new PlainLabel({}, appFont(13), palette::mutedText, inner);
  subtitle_->setObjectName(QStringLiteral("ticket-subtitle"));
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  chipBox_ = new QWidget(inner);
  // showTicket adds the chip through chipBox_->layout(), so the box needs its layout from the
  // start.
  makeColumn(chipBox_);
  row->addWidget(chipBox_, 0, Qt::AlignVCenter);
  setContent(inner);
  setMouseCursor(Qt::PointingHandCursor);
  // Reads ticket_ at the time of the press, so a tile that was given another request opens the one
  // it shows now. The check is needed because calling an empty std::function throws.
  setOnPressed([this, open = std::move(open)] {
    if (open) open(ticket_);
  });
}

void TicketTile::showTicket(const Ticket& ticket) {
  // ticket_ starts as an empty Ticket, so without shown_ a first request equal to that one would
  // be skipped and the tile would stay without its texts and chip.
  if (shown_ && ticket == ticket_) return;
  shown_ = true;
  ticket_ = ticket;
  const AppLocalizations& texts = l10nOf(this);
  setObjectName(QStringLiteral("yeucau:") + ticket.id);
  setSemanticLabel(ticket.title);
  // icon_ is declared as a QWidget because the badge class is local to this file; the cast holds
  // as the constructor puts nothing else there.
  static_cast<TicketCategoryBadge*>(icon_)->setIcon(ticketCategoryIcon(ticket.category));
  title_->setText(ticket.title);
  QString subtitle = ticketCategoryLabel(ticket.category, texts);
  // A request sent on 5 March ends in "05/03" after the prefix; one without a date shows its
  // category alone.
  if (ticket.createdAt) {
    subtitle += QStringLiteral(" · ") + texts.text(requests_texts::sentPrefix) +
                ticket.createdAt->toString(QStringLiteral("dd/MM"));
  }
  subtitle_->setText(subtitle);
  // Null on the first call, which delete allows. A destroyed widget leaves its layout by itself,
  // so the box holds one chip at a time; chip_ must be set again before statusText() can read it.
  delete chip_;
  const TicketStatusLabel status = ticketStatusLabel(ticket.status, texts);
  chip_ = new StatusChip(status.label, status.tone, {}, false, chipBox_);
  chip_->setObjectName(QStringLiteral("ticket-status"));
  chipBox_->layout()->addWidget(chip_);
}

QString TicketTile::subtitleText() const { return subtitle_->text(); }
// Empty until the first showTicket has made a chip.
QString TicketTile::statusText() const { return chip_ ? chip_->label() : QString(); }

// A white card that turns light grey while hovered.
void TicketTile::paintEvent(QPaintEvent*) {
  const bool hovered = states().testFlag(InteractionState::hovered);
  paintCardFrame(this, 14, palette::outline, 1, hovered ? palette::surfaceMuted : palette::surface);
}

// paintEvent reads the states itself, so a change needs only a repaint.
void TicketTile::onStatesChanged(InteractionStates) { update(); }

}  // namespace corvel
