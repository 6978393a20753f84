/*
 * Asks for the number of guests before a table session is opened and returns that number through
 * the route. The step buttons and the constructor all set the count through setGuests, which keeps
 * guests_, the number shown and the minus button in step. Confirming pops the route with guests_,
 * and cancelling dismisses it without a number; the dialog itself opens no session.
 */
#include "app/features/tables/open_session_dialog.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/tables/tables_text_style.h"
#include "app/ui/icons.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"
#include "app/ui/tinted_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {
namespace {

constexpr TextPair openDialogDialogTitle{"Mở phiên bàn", "Open table session"};
constexpr TextPair openDialogTableLabel{"Bàn", "Table"};
constexpr TextPair openDialogGuestsLabel{"Số khách", "Guests"};
constexpr TextPair openDialogQrHint{"Khách quét QR trên bàn sẽ vào phiên này.",
                                    "Customers scanning the table QR join this session."};
constexpr TextPair openDialogCancelText{"Huỷ", "Cancel"};
constexpr TextPair openDialogOpenText{"Mở phiên", "Open session"};

constexpr int guestIconSize = 18;

}  // namespace

// `filled` selects one of two colour sets and also how the disabled state looks. The size is
// fixed, so the circle stays round in any layout.
GuestStepButton::GuestStepButton(const QString& icon, bool filled, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), filled_(filled) {
  setFixedSize(diameter, diameter);
  setCursor(Qt::PointingHandCursor);
}

void GuestStepButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = QColor::fromRgb(filled_ ? palette::accent : palette::surfaceMuted);
  QColor mark = QColor::fromRgb(filled_ ? palette::onAccent : palette::text);
  // A filled button fades its circle to 40 % and keeps the mark's colour; a plain one keeps its
  // circle and greys the mark. Here the plain minus is the one that gets disabled, at 0 guests.
  if (!isEnabled()) {
    if (filled_) {
      fill.setAlphaF(0.4);
    } else {
      mark = QColor::fromRgb(palette::disabledText);
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawEllipse(rect());
  const QPixmap pixmap = iconPixmap(icon_, guestIconSize, mark);
  // Centres the icon with whole-number division: in a button 40 px wide it would start at (40 -
  // 18) / 2 = 11.
  painter.drawPixmap((width() - guestIconSize) / 2, (height() - guestIconSize) / 2, pixmap);
}

// Builds the content from top to bottom: the table number as a read-only box, the guest row, then
// the QR hint. The table number is only displayed; the result carries the guest count alone, so
// the caller has to know which table it asked about.
OpenSessionDialog::OpenSessionDialog(ModalRoute* route, const QString& tableNumber, QWidget* parent)
    : AppDialog(parent), route_(route) {
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("open-session-dialog"));
  setConstraints(confirmMaxWidth);
  setTitle(l10n.text(openDialogDialogTitle));

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(
      new PlainLabel(l10n.text(openDialogTableLabel), tablesFont(this, 13, false), palette::mutedText, content));
  auto* table =
      new TintedLabel(tableNumber, CardStyle{.fill = palette::surfaceMuted, .border = palette::outline, .radius = 10},
                      palette::text, content);
  table->setObjectName(QStringLiteral("open-session-table"));
  table->setPadding(QMargins(12 + 1, 10 + 1, 12 + 1, 10 + 1));  // inside the border
  column->addWidget(table);
  column->addSpacing(8);

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(new PlainLabel(l10n.text(openDialogGuestsLabel), tablesFont(this, 15, false), palette::text, content),
                 1);
  minus_ = new GuestStepButton(QStringLiteral("remove"), false, content);
  minus_->setObjectName(QStringLiteral("open-session-minus"));
  // Asks for one less without checking for zero; setGuests holds the lower bound.
  connect(minus_, &QAbstractButton::clicked, this, [this] { setGuests(guests_ - 1); });
  row->addWidget(minus_);
  // Left empty here and filled by the setGuests call at the end. The minimum width keeps the
  // buttons from shifting as short numbers change.
  count_ = new QLabel(content);
  count_->setObjectName(QStringLiteral("open-session-guests"));
  count_->setFont(tablesFont(this, 18, true));
  count_->setAlignment(Qt::AlignCenter);
  count_->setMinimumWidth(36);
  row->addWidget(count_);
  // A local is enough, as the plus never changes state after this, unlike the minus and the count,
  // which setGuests updates.
  auto* plus = new GuestStepButton(QStringLiteral("add"), true, content);
  plus->setObjectName(QStringLiteral("open-session-plus"));
  connect(plus, &QAbstractButton::clicked, this, [this] { setGuests(guests_ + 1); });
  row->addWidget(plus);
  column->addLayout(row);
  column->addSpacing(4);
  column->addWidget(
      new PlainLabel(l10n.text(openDialogQrHint), tablesFont(this, 13, false), palette::mutedText, content));
  setContent(content);

  auto* cancel = new SecondaryButton(l10n.text(openDialogCancelText));
  cancel->setObjectName(QStringLiteral("open-session-cancel"));
  cancel->setOnPressed([this] {
    if (route_) route_->dismiss();
  });
  auto* open = new PrimaryButton(l10n.text(openDialogOpenText));
  open->setObjectName(QStringLiteral("open-session-confirm"));
  open->setOnPressed([this] {
    // Reads guests_ at the press, so the result is the number on screen. Zero is a valid answer
    // and pops like any other count.
    if (route_) route_->pop(guests_);
  });
  setActions({cancel, open});
  // Has to come after minus_ and count_ exist, since it writes to both. Going through setGuests
  // gives the first number the same clamp and button state as later ones.
  setGuests(initialGuests);
}

// The only writer of the count after construction. A request for -1 is stored as 0 and the minus
// is disabled there; going back to 1 enables it again. No upper bound is applied.
void OpenSessionDialog::setGuests(int guests) {
  guests_ = std::max(0, guests);
  count_->setText(QString::number(guests_));
  minus_->setEnabled(guests_ > 0);
}

}  // namespace corvel
