/*
 * Draws one workplace as a pressable row whose look follows from the workplace, the current mark
 * and two flags, busy and change running. The setters store a new value and call refresh, which
 * rewrites the texts, replaces the leading and trailing widgets where their key or kind changed,
 * and installs or removes the press action. canBeTapped is the one rule behind the action, the
 * signal and the hover colour. Setters return early on an equal value, so repeated calls cost no
 * rebuild.
 */
#include "app/features/account/workplace_tile.h"

#include "app/features/account/join_store_texts.h"
#include "app/features/account/store_logo.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chip_tone.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/progress_ring.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

constexpr QMargins tilePadding{14, 14, 14, 14};
constexpr int tileGap = 12;
constexpr int spinnerSide = 18;

// The grey rounded square with a storefront, for a workplace without a store.
class StorefrontSquare final : public QWidget {
 public:
  explicit StorefrontSquare(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workplace-storefront"));
    setFixedSize(WorkplaceTile::leadingSide, WorkplaceTile::leadingSide);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIconOnBadge(p, QRectF(rect()), 12, QColor::fromRgb(palette::surfaceMuted), u"storefront",
                     QColor::fromRgb(palette::mutedText), 22);
  }
};

// The label starts empty and refresh fills it; the parent owns it.
ElidedLabel* tileText(const QString& key, const QFont& font, QRgb color, int lines, QWidget* parent) {
  auto* label = new ElidedLabel({}, parent);
  label->setObjectName(key);
  label->setFont(font);
  label->setColor(QColor::fromRgb(color));
  label->setMaxLines(lines);
  return label;
}

}  // namespace

// Codes are matched exactly, including case. An unknown or empty code gets the general sentence at
// the end.
QString workplaceReasonText(const QString& reason) {
  if (reason == QLatin1String("WORKPLACE_ENDED")) {
    return QStringLiteral("Bạn đã nghỉ ở quán này. Nếu là nhầm, hỏi quản lý để được mở lại.");
  }
  if (reason == QLatin1String("STORE_NOT_AVAILABLE")) return QStringLiteral("Quán này đang tạm ngưng hoạt động.");
  if (reason == QLatin1String("PLATFORM_ACCOUNT")) {
    return QStringLiteral("Đây là tài khoản hệ thống, không phải chỗ làm ở quán.");
  }
  if (reason == QLatin1String("NO_STORE_YET")) {
    return QStringLiteral("Tài khoản này chưa vào quán nào. Quét mã mời để bắt đầu.");
  }
  return QStringLiteral("Hiện chưa mở được chỗ làm này.");
}

// The order in the braces is the priority. With all three present the role is dropped; with no
// position name, code "A7" and role "Cashier" give "A7 · Cashier".
QString workplaceDetailText(const Workplace& workplace) {
  QStringList parts;
  for (const QString& text : {workplace.positionName, workplace.employeeCode, workplace.role}) {
    if (!text.isEmpty() && parts.size() < 2) parts.append(text);
  }
  return parts.join(QStringLiteral(" · "));
}

WorkplaceTile::WorkplaceTile(const Workplace& workplace, bool isCurrent, NetworkImageLoader* loader, QWidget* parent)
    : PressableInkTile(parent), workplace_(workplace), current_(isCurrent), loader_(loader) {
  auto* inner = new QWidget(this);
  row_ = new QHBoxLayout(inner);
  row_->setContentsMargins(tilePadding);
  row_->setSpacing(tileGap);
  // Made without a parent widget, as this column becomes part of the row when addLayout takes it
  // over below.
  QVBoxLayout* texts = makeColumn(nullptr, 3);
  title_ = tileText(QStringLiteral("workplace-title"), appFont(15, 700), palette::text, 2, inner);
  detail_ = tileText(QStringLiteral("workplace-detail"), appFont(13), palette::mutedText, 1, inner);
  reason_ = tileText(QStringLiteral("workplace-reason"), appFont(13), palette::mutedText, 3, inner);
  texts->addWidget(title_);
  texts->addWidget(detail_);
  texts->addWidget(reason_);
  row_->addLayout(texts, 1);
  setContent(inner);
  setMouseCursor(Qt::PointingHandCursor);
  refresh();
}

void WorkplaceTile::setWorkplace(const Workplace& workplace, bool isCurrent) {
  if (workplace == workplace_ && isCurrent == current_) return;
  workplace_ = workplace;
  current_ = isCurrent;
  refresh();
}

// A running change alters only whether the tile can be tapped; the chevron stays, and the spinner
// belongs to busy.
void WorkplaceTile::setChangeRunning(bool running) {
  if (running == changeRunning_) return;
  changeRunning_ = running;
  refresh();
}

void WorkplaceTile::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  refresh();
}

// A busy or current tile refuses taps even when its workplace is switchable.
bool WorkplaceTile::canBeTapped() const { return workplace_.switchable && !current_ && !busy_ && !changeRunning_; }

QString WorkplaceTile::titleText() const { return title_->text(); }
// isHidden reflects the tile's own choice in refresh, so the text can be read before the tile is
// shown.
QString WorkplaceTile::detailText() const { return detail_->isHidden() ? QString() : detail_->text(); }
QString WorkplaceTile::reasonText() const { return reason_->isHidden() ? QString() : reason_->text(); }

// Needs the widget, row and labels from the constructor to exist. The steps share values: the
// title, detail and reason set here also make up the spoken label.
void WorkplaceTile::refresh() {
  const AppLocalizations& l10n = l10nOf(this);
  setObjectName(QStringLiteral("workplace-") + workplace_.staffId);
  const bool hasStore = !workplace_.storeId.isEmpty();
  const QString title = hasStore ? workplace_.storeName : l10n.text(join_texts::noWorkplaceYet);
  title_->setText(title);
  const QString detail = workplaceDetailText(workplace_);
  detail_->setText(detail);
  detail_->setVisible(!detail.isEmpty());
  // The current workplace shows no reason even if it is not switchable, since it is already open.
  const bool showReason = !workplace_.switchable && !current_;
  reason_->setText(showReason ? workplaceReasonText(workplace_.reason) : QString());
  reason_->setVisible(showReason);
  setLeading();
  setTrailing();
  QStringList spoken{title};
  if (current_) spoken.append(l10n.text(join_texts::open));
  if (!detail.isEmpty()) spoken.append(detail);
  if (showReason) spoken.append(reason_->text());
  setSemanticLabel(spoken.join(QStringLiteral(", ")));
  // Without an action the tile takes no tap, no focus and shows no hand.
  if (canBeTapped()) {
    setOnPressed([this] {
      // Asked again at the moment of the press, so the signal depends on the state then and not on
      // the state when the action was installed.
      if (canBeTapped()) Q_EMIT switchRequested(workplace_);
    });
  } else {
    setOnPressed({});
  }
  update();
}

// The leading widget is rebuilt only when its key changes, so a new position or busy state leaves
// a logo in place. A store whose name is blank gets the storefront square, as does a workplace
// without a store.
void WorkplaceTile::setLeading() {
  const bool logo = !workplace_.storeId.isEmpty() && !workplace_.storeName.trimmed().isEmpty();
  const QString key = logo ? workplace_.storeName + QLatin1Char('|') + workplace_.logoUrl : QString();
  // The test of leading_ matters on the first call: the stored key starts empty, which is also the
  // key of the storefront square.
  if (leading_ && key == leadingKey_) return;
  leadingKey_ = key;
  if (leading_) {
    row_->removeWidget(leading_);
    // The old widget is deleted once control is back in the event loop, so code still running in
    // it is not cut off.
    leading_->deleteLater();
  }
  QWidget* inner = content();
  leading_ = logo ? static_cast<QWidget*>(new StoreLogo(workplace_.storeName, workplace_.logoUrl, loader_, inner))
                  : static_cast<QWidget*>(new StorefrontSquare(inner));
  row_->insertWidget(0, leading_, 0, Qt::AlignTop);
  leading_->show();
}

// The first match wins: busy hides the "Open" chip, and the chip hides the chevron. A tile that is
// none of these has an empty kind and no widget.
void WorkplaceTile::setTrailing() {
  const QString kind = busy_                   ? QStringLiteral("spinner")
                       : current_              ? QStringLiteral("open")
                       : workplace_.switchable ? QStringLiteral("chevron")
                                               : QString();
  // The stored kind starts empty, matching the missing widget, so a tile with nothing to show
  // returns here at once.
  if (kind == trailingKind_) return;
  trailingKind_ = kind;
  if (trailing_) {
    row_->removeWidget(trailing_);
    trailing_->deleteLater();
    // Needed for a change to the empty kind, where no branch below assigns a new widget and the
    // old pointer would be used again.
    trailing_ = nullptr;
  }
  QWidget* inner = content();
  if (kind == QLatin1String("spinner")) {
    auto* spinner = new ProgressRing(spinnerSide, 2, inner);
    spinner->setColor(QColor::fromRgb(palette::accent));
    trailing_ = spinner;
  } else if (kind == QLatin1String("open")) {
    trailing_ = new StatusChip(l10nOf(this).text(join_texts::open), ChipTone::success, {}, false, inner);
  } else if (kind == QLatin1String("chevron")) {
    trailing_ = new IconView(QStringLiteral("chevron_right"), 22, QColor::fromRgb(palette::mutedText), inner);
  }
  if (!trailing_) return;
  trailing_->setObjectName(QStringLiteral("workplace-trailing"));
  row_->addWidget(trailing_, 0, Qt::AlignVCenter);
  trailing_->show();
}

void WorkplaceTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The hover colour shows only on a tile that would take the tap.
  const bool hovered = canBeTapped() && states().testFlag(InteractionState::hovered);
  const qreal border = current_ ? 2 : 1;
  p.setPen(QPen(QColor::fromRgb(current_ ? palette::accent : palette::outline), border));
  p.setBrush(QColor::fromRgb(hovered ? palette::surfaceMuted : palette::surface));
  // A pen is centred on its path, so half its width would fall outside the tile. A border of 2
  // moves the rectangle in by 1, a border of 1 by 0.5.
  const qreal inset = border / 2;
  p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
}

void WorkplaceTile::onStatesChanged(InteractionStates) { update(); }

void WorkplaceTile::changeEvent(QEvent* event) {
  PressableInkTile::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    // No real kind equals "?", so setTrailing rebuilds its widget. Otherwise the "open" kind would
    // compare equal and the chip would keep its text in the old language.
    trailingKind_ = QStringLiteral("?");
    refresh();
  }
}

}  // namespace corvel
