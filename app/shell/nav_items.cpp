/*
 * Paints the entries of the navigation frames and keeps what each one shows. Setting data stores
 * it, rebuilds the spoken label and asks for a repaint; setting the selected flag goes through a
 * change hook, which the bottom tab overrides to animate instead of switching at once. Painting
 * then reads that data, the flag and the interaction states inherited from the tile, and draws
 * surface, icon with dot, and label in that order, so later parts lie on top of earlier ones. The
 * small helpers at the top are shared by these paint methods and by the initials avatar.
 */
#include "app/shell/nav_items.h"

#include "app/ui/curves.h"
#include "app/ui/icons.h"
#include "app/ui/motion_duration.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace corvel {
namespace {

// Blends each channel linearly: t = 0 gives `from`, t = 1 gives `to`. Alpha is not blended; the
// result is opaque even if an input is not.
QColor mix(QRgb from, QRgb to, qreal t) {
  const QColor a = QColor::fromRgba(from);
  const QColor b = QColor::fromRgba(to);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Starts from the widget's own font, so the family follows it and just the size and weight are
// replaced.
QFont labelFont(const QWidget* view, int pixelSize, int weight) {
  QFont font = view->font();
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, color);
}

void strokeRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width) {
  painter.save();
  painter.setPen(QPen(color, width));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so half the width would fall outside `rect` and be clipped at
  // the widget's edge. With width 2 the path moves in by 1 px and the whole stroke stays inside.
  const qreal inset = width / 2;
  painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
  painter.restore();
}

// The icon of `box` with its dot at top −2, right −3 of the icon's square.
void paintIconWithDot(QPainter& painter, const QRectF& box, const QString& icon, const QColor& color, bool flagged,
                      const QColor& ring) {
  paintIcon(painter, box, glyphName(icon), color, box.width());
  if (!flagged) return;
  const qreal size = 8;
  // The position counts the ring as well, 11 px across. For an icon box at (15, 15) sized 22, the
  // centre is (37 + 3 − 5.5, 15 − 2 + 5.5) = (34.5, 18.5).
  const qreal outer = size + 3;
  paintAttentionDot(painter, QPointF(box.right() + 3 - outer / 2, box.top() - 2 + outer / 2), size, ring);
}

}  // namespace

// The surface of an entry that fills in the brand colour when selected: hover tint otherwise, and
// the keyboard focus ring in white on the fill or in the brand colour without it.
void paintSelectableSurface(QPainter& painter, const QRectF& box, qreal radius, bool selected, bool highlighted,
                            bool focusShown) {
  // Selection wins over the tint. Callers that pick a ring colour for the dot test in this same
  // order, so the ring matches the surface beneath it.
  if (selected) {
    fillRounded(painter, box, radius, QColor::fromRgba(shell_colors::brand));
  } else if (highlighted) {
    fillRounded(painter, box, radius, QColor::fromRgba(shell_colors::hover));
  }
  if (focusShown)
    strokeRounded(painter, box, radius, QColor::fromRgba(selected ? shell_colors::onBrand : shell_colors::brand), 2);
}

// Focus suppresses the tint here, so a focused entry gets the border alone. In
// paintSelectableSurface focus can come with a tint, since isHighlighted() counts it.
void paintNavItemSurface(QPainter& painter, const QRectF& rect, InteractionStates states, qreal radius) {
  const bool focused = states.testFlag(InteractionState::focused);
  if (!focused && (states.testFlag(InteractionState::hovered) || states.testFlag(InteractionState::pressed))) {
    fillRounded(painter, rect, radius, QColor::fromRgba(shell_colors::hover));
  }
  if (focused) strokeRounded(painter, rect, radius, QColor::fromRgba(shell_colors::brand), 2);
}

NavItem::NavItem(QWidget* parent) : PressableInkTile(parent) {}

void NavItem::setData(const NavItemData& data, const AppLocalizations& l10n) {
  data_ = data;
  // The suffix goes into the semantic label alone; the painted label stays data.label, because the
  // dot already shows the pending work to the eye.
  setSemanticLabel(data.flagged ? data.label + l10n.text(attentionSuffixText) : data.label);
  update();
}

void NavItem::setSelected(bool selected) {
  // Setting the same value again must not reach the hook, or each model update would restart the
  // bottom tab's animation. The flag is stored before the call because the override reads
  // isSelected().
  if (selected_ == selected) return;
  selected_ = selected;
  onSelectedChanged();
}

bool NavItem::isHighlighted() const {
  const InteractionStates s = states();
  return s.testFlag(InteractionState::hovered) || s.testFlag(InteractionState::pressed) ||
         s.testFlag(InteractionState::focused);
}

bool NavItem::isFocusShown() const { return states().testFlag(InteractionState::focused); }

BottomTabItem::BottomTabItem(QWidget* parent) : NavItem(parent), animation_(new QVariantAnimation(this)) {
  setMouseCursor(Qt::PointingHandCursor);
  animation_->setEasingCurve(easeOutCubicEasing());
  // While the animation runs, each step stores the look in t_ and repaints; paintEvent reads t_
  // and not the animation.
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    t_ = value.toReal();
    update();
  });
}

void BottomTabItem::onSelectedChanged() {
  const qreal target = isSelected() ? 1 : 0;
  const auto duration = motionDuration(this, selectDuration);
  // Stopped first so that no running step can overwrite the t_ set below. With no duration the
  // look jumps straight to its target.
  animation_->stop();
  if (duration.count() <= 0) {
    t_ = target;
    update();
    return;
  }
  // Starts from the current look, not from 0 or 1, so a reversal midway does not jump: a tab
  // deselected at t_ = 0.4 runs from 0.4 down to 0, over the full duration.
  animation_->setStartValue(t_);
  animation_->setEndValue(target);
  animation_->setDuration(int(duration.count()));
  animation_->start();
}

void BottomTabItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintNavItemSurface(painter, QRectF(rect()), states(), 24);
  const qreal t = t_;
  const QColor color = mix(shell_colors::muted, shell_colors::onBrand, t);
  // A column 52 high, centred: the icon, a gap of 6 − t, the label.
  const QFont font = labelFont(this, 11, int(600 + 100 * t));
  const qreal lineHeight = 11 * 1.1;
  // The gap shrinks by 1 px as the tab becomes selected: the column is 22 + 6 + 12.1 = 40.1 px at
  // t = 0 and 39.1 px at t = 1. The label's top below must use the same 6 − t.
  const qreal columnHeight = 22 + (6 - t) + lineHeight;
  const qreal top = (height() - columnHeight) / 2;
  const QRectF iconBox((width() - 22) / 2.0, top, 22, 22);
  // The ring follows the flag and changes at once, while the icon's colour fades with t.
  paintIconWithDot(painter, iconBox, data().icon, color, data().flagged,
                   QColor::fromRgba(isSelected() ? shell_colors::brand : shell_colors::surface));
  painter.setFont(font);
  painter.setPen(color);
  const QRectF labelBox(2, iconBox.bottom() + 6 - t, width() - 4, lineHeight + 2);
  painter.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
                   QFontMetrics(font).elidedText(data().label, Qt::ElideRight, int(labelBox.width())));
}

NavRailTabButton::NavRailTabButton(QWidget* parent) : NavItem(parent) {
  setFixedSize(52, 52);
  setMouseCursor(Qt::PointingHandCursor);
}

void NavRailTabButton::setData(const NavItemData& data, const AppLocalizations& l10n) {
  NavItem::setData(data, l10n);
  // The rail button paints no label, so the tooltip is where a mouse user can read it.
  setToolTip(data.label);
}

void NavRailTabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  const bool selected = isSelected();
  const bool highlighted = isHighlighted();
  paintSelectableSurface(painter, box, 16, selected, highlighted, isFocusShown());
  const QColor color = QColor::fromRgba(selected      ? shell_colors::onBrand
                                        : highlighted ? shell_colors::brand
                                                      : shell_colors::muted);
  // The ring takes the colour of the surface behind it, which makes the dot look cut out of the
  // icon.
  const QColor ring = QColor::fromRgba(selected      ? shell_colors::brand
                                       : highlighted ? shell_colors::hover
                                                     : shell_colors::surface);
  // 15 is (52 − 22) / 2, which centres the icon; it has to change along with the fixed size set in
  // the constructor.
  paintIconWithDot(painter, QRectF(15, 15, 22, 22), data().icon, color, data().flagged, ring);
}

SideMenuTabItem::SideMenuTabItem(QWidget* parent) : NavItem(parent) {
  setFixedHeight(44);
  setMouseCursor(Qt::PointingHandCursor);
}

void SideMenuTabItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  const bool selected = isSelected();
  const bool highlighted = isHighlighted();
  paintSelectableSurface(painter, box, 12, selected, highlighted, isFocusShown());
  const QColor foreground = QColor::fromRgba(selected ? shell_colors::onBrand : shell_colors::text);
  const QColor ring = QColor::fromRgba(selected      ? shell_colors::brand
                                       : highlighted ? shell_colors::hover
                                                     : shell_colors::surface);
  const QRectF iconBox(14, (height() - 22) / 2.0, 22, 22);
  paintIconWithDot(painter, iconBox, data().icon, foreground, data().flagged, ring);
  const QFont font = labelFont(this, 14, 600);
  painter.setFont(font);
  painter.setPen(foreground);
  // The icon ends at 14 + 22 = 36 and the text starts 12 px later, at 48, with 14 px left free on
  // the right. An entry 240 px wide leaves 240 − 62 = 178 px before the label is elided.
  const QRectF labelBox(iconBox.right() + 12, 0, width() - iconBox.right() - 12 - 14, height());
  painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(data().label, Qt::ElideRight, int(labelBox.width())));
}

SideMenuWorkItem::SideMenuWorkItem(QWidget* parent) : NavItem(parent) {
  setFixedHeight(32);
  setMouseCursor(Qt::PointingHandCursor);
}

void SideMenuWorkItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  // Selection has no fill here; it shows through the heavier weight and the brand colour of the
  // text below.
  if (isHighlighted()) fillRounded(painter, box, 10, QColor::fromRgba(shell_colors::hover));
  if (isFocusShown()) strokeRounded(painter, box, 10, QColor::fromRgba(shell_colors::brand), 2);
  const bool selected = isSelected();
  const QFont font = labelFont(this, 13, selected ? 600 : 400);
  const QFontMetrics metrics(font);
  // An 8 px gap plus the 8 px dot, taken from the label's room before eliding so that a long label
  // cannot push the dot out.
  const qreal dotRoom = data().flagged ? 8 + 8 : 0;
  const int available = int(width() - 28 - dotRoom);
  const QString label = metrics.elidedText(data().label, Qt::ElideRight, available);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(selected ? shell_colors::brand : shell_colors::text));
  painter.drawText(QRectF(14, 0, available, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
  if (data().flagged) {
    // Measured on the elided label, so the dot sits right after the visible text; the 4 is half
    // the dot. With 240 px of width and a label filling all 196, x is 14 + 196 + 12 = 222 and the
    // dot ends at 226, the 14 px right margin.
    const qreal x = 14 + metrics.horizontalAdvance(label) + 8 + 4;
    paintAttentionDot(painter, QPointF(x, height() / 2.0), 8, std::nullopt);
  }
}

InitialsAvatar::InitialsAvatar(int diameter, QRgb fill, int pixelSize, int weight, QWidget* parent)
    : QWidget(parent), fill_(fill), pixelSize_(pixelSize), weight_(weight) {
  setFixedSize(diameter, diameter);
  // Mouse events pass through to the widget beneath, so an avatar placed on a button does not
  // swallow its presses.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InitialsAvatar::setInitials(const QString& initials) {
  initials_ = initials;
  update();
}

void InitialsAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(fill_));
  painter.drawEllipse(QRectF(rect()));
  QFont font = labelFont(this, pixelSize_, weight_);
  // Scaled down to fit with 4 px on each side.
  const qreal room = width() - 8;
  const qreal natural = QFontMetricsF(font).horizontalAdvance(initials_);
  // Cutting to a whole number rounds down, so the text does not grow past its room: size 14, room
  // 28 and natural width 40 give 9.8, hence 9. The lower bound keeps the size valid for QFont, and
  // the test against 0 avoids a division by zero with empty initials on a tiny avatar.
  if (natural > room && natural > 0) font.setPixelSize(qMax(1, int(pixelSize_ * room / natural)));
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(shell_colors::brand));
  painter.drawText(QRectF(rect()), Qt::AlignCenter, initials_);
}

}  // namespace corvel
