/*
 * Draws and drives one selectable reason row. Mouse, keyboard, hover and enabled changes update
 * flags and call restyle, which picks the target colours and lets two animations carry the painted
 * ones there. A tap only emits a signal: the row does not select itself, and its owner answers
 * with setSelected. That leaves the choice of a single reason to the owner.
 */
#include "app/features/orders/cancel_reason_option.h"

#include "app/ui/announced_role.h"
#include "app/ui/palette.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace corvel {
namespace {

constexpr QRgb selectedGround = palette::selectionTint;
constexpr qreal reasonRowRadius = 12;
constexpr int rowPadding = 12;
constexpr int dotGap = 12;

// Start and end are equal at first, so the current and end values are valid colours before
// anything has moved.
QVariantAnimation* colourAnimation(QWidget* owner, const QColor& start) {
  auto* animation = new QVariantAnimation(owner);
  animation->setDuration(CancelReasonOption::colourMillis);
  animation->setStartValue(start);
  animation->setEndValue(start);
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner, [owner] { owner->update(); });
  return animation;
}

void animateTo(QVariantAnimation* animation, const QColor& target) {
  // restyle runs on many events; without this check each one would restart an animation already
  // heading to the same colour.
  if (animation->endValue().value<QColor>() == target) return;
  // Read before the start value is replaced, so a change halfway through continues from the
  // visible colour instead of jumping.
  const QColor now = animation->currentValue().value<QColor>();
  animation->stop();
  animation->setStartValue(now);
  animation->setEndValue(target);
  animation->start();
}

}  // namespace

ReasonRadioDot::ReasonRadioDot(QWidget* parent) : QWidget(parent) {
  setFixedSize(diameter, diameter);
  // Lets clicks on the dot reach the row beneath it, which handles the tap.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReasonRadioDot::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void ReasonRadioDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal ring = selected_ ? 6 : 1.5;
  painter.setPen(QPen(QColor::fromRgb(selected_ ? palette::accent : palette::disabledText), ring));
  painter.setBrush(QColor::fromRgb(palette::surface));
  // The pen is centred on its path, so half its width is taken off each side. Selected, the 6 wide
  // ring is inset by 3 and leaves a centre 8 across in the 20 wide dot.
  const qreal inset = ring / 2;
  painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

CancelReasonOption::CancelReasonOption(const QString& label, QWidget* parent)
    : QWidget(parent),
      dot_(new ReasonRadioDot(this)),
      label_(new QLabel(label, this)),
      background_(colourAnimation(this, QColor::fromRgb(palette::surface))),
      border_(colourAnimation(this, QColor::fromRgb(palette::outline))) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(label);
  announceAsSelectableButton(this);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
  row->setSpacing(dotGap);
  row->addWidget(dot_, 0, Qt::AlignVCenter);
  row->addWidget(label_, 1);
  restyle();
}

QString CancelReasonOption::label() const { return label_->text(); }

void CancelReasonOption::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  setAnnouncedSelected(this, selected);
  restyle();
}

QColor CancelReasonOption::targetBackground() const { return background_->endValue().value<QColor>(); }
QColor CancelReasonOption::targetBorder() const { return border_->endValue().value<QColor>(); }

// Selection outranks hover and press, and does not depend on the enabled state, so a disabled row
// still shows that it is picked.
void CancelReasonOption::restyle() {
  dot_->setSelected(selected_);
  QColor ground = QColor::fromRgb(palette::surface);
  if (selected_) {
    ground = QColor::fromRgb(selectedGround);
  } else if (isEnabled() && (hovered_ || pressed_)) {
    ground = QColor::fromRgb(palette::surfaceMuted);
  }
  animateTo(background_, ground);
  animateTo(border_, QColor::fromRgb(selected_ ? palette::accent : palette::outline));
  QFont font = label_->font();
  font.setBold(selected_);
  label_->setFont(font);
  QPalette colours = label_->palette();
  colours.setColor(QPalette::WindowText, QColor::fromRgb(selected_ ? palette::accent : palette::text));
  label_->setPalette(colours);
  // At most two lines of the label.
  label_->setMaximumHeight(label_->fontMetrics().lineSpacing() * 2);
}

void CancelReasonOption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(border_->currentValue().value<QColor>(), selected_ ? 1.5 : 1));
  painter.setBrush(background_->currentValue().value<QColor>());
  // The 0.75 inset is half of the widest border, 1.5, so the selected outline is not cut off at
  // the widget's edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), reasonRowRadius, reasonRowRadius);
}

void CancelReasonOption::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  restyle();
  QWidget::enterEvent(event);
}

void CancelReasonOption::leaveEvent(QEvent* event) {
  hovered_ = false;
  // Dropping the press as well means that a release arriving after the leave emits no tap.
  pressed_ = false;
  restyle();
  QWidget::leaveEvent(event);
}

void CancelReasonOption::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class; a left press is kept here so that the row also receives
  // the release.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  restyle();
}

void CancelReasonOption::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  restyle();
  // A release outside the row cancels the tap. The signal comes last, after the row's own state is
  // settled.
  if (rect().contains(event->position().toPoint())) Q_EMIT tapped();
}

void CancelReasonOption::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Q_EMIT tapped();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CancelReasonOption::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Forgets a press begun before the change, so it cannot become a tap later; restyle then
    // removes or restores the hover ground.
    pressed_ = false;
    restyle();
  }
  QWidget::changeEvent(event);
}

}  // namespace corvel
