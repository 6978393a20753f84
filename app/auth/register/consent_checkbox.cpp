/*
 * Draws and runs a tick box that asks for a change but leaves the change to its owner. A press
 * hands the opposite value to the callback, and the box stays as it is until the owner calls
 * setValue(). Each setter saves the look on screen as from_, changes the state and restarts the
 * motion; on each repaint Box blends from_ with the look computed from the state. The setters do
 * not call the callback, so an owner may use them inside it.
 */
#include "app/auth/register/consent_checkbox.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/motion/motion_controller.h"
#include "app/ui/motion_duration.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace corvel {
namespace {

constexpr qreal consentTextSize = 13.5;
constexpr int consentTickSize = 18;

// Linear blend per channel, alpha included: a red of 0.2 moving to 1.0 gives 0.4 at t = 0.25.
QColor mix(const QColor& from, const QColor& to, qreal t) {
  return QColor::fromRgbF(
      float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
      float(from.blueF() + (to.blueF() - from.blueF()) * t), float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

}  // namespace

// The square itself, drawn with the checkbox's current look.
class ConsentCheckbox::Box final : public QWidget {
 public:
  explicit Box(ConsentCheckbox* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("consent-box"));
    setFixedSize(boxSize, boxSize);
    // Presses on the square must reach the tile underneath, which handles the tap for the whole
    // line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Look look = owner_->currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the border would fall outside the widget and be cut
    // off. A 1.5 px border insets the 24 px square by 0.75 on each side, leaving a path 22.5 wide.
    const qreal inset = look.borderWidth / 2;
    const QRectF square = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(look.border, look.borderWidth));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(square, boxRadius, boxRadius);
    if (look.tick <= 0) return;
    painter.setOpacity(look.tick);
    paintIcon(painter, QRectF(rect()), u"check", QColor::fromRgb(palette::onAccent), consentTickSize);
  }

 private:
  ConsentCheckbox* owner_;
};

ConsentCheckbox::ConsentCheckbox(bool value, const QString& label, std::function<void(bool)> onChanged,
                                 const QString& key, QWidget* parent)
    : PressableInkTile(parent),
      value_(value),
      onChanged_(std::move(onChanged)),
      motion_(new MotionController(changeDuration, this)) {
  setObjectName(key);
  setMinimumHeight(minHeight);
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(labelGap);
  box_ = new Box(this);
  box_->setParent(content);
  row->addWidget(box_, 0, Qt::AlignVCenter);
  label_ = new PlainLabel(label, appFont(consentTextSize), palette::text, content);
  label_->setWordWrap(true);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label_, 1, Qt::AlignVCenter);
  setContent(content);
  setSemanticLabel(label);
  setAccessibleChecked(value_);
  setMouseCursor(Qt::PointingHandCursor);
  // value_ is left alone here: if the owner turns the request down, the box needs no undoing.
  setOnPressed([this] {
    if (onChanged_) onChanged_(!value_);
  });
  connect(motion_, &QVariantAnimation::valueChanged, box_, qOverload<>(&QWidget::update));
  // A new box starts at rest in its first look, so one created ticked does not animate into place.
  from_ = targetLook();
  motion_->jumpToEnd();
}

ConsentCheckbox::Look ConsentCheckbox::targetLook() const {
  Look look;
  const bool enabled = isEnabled();
  if (value_) {
    look.fill = QColor::fromRgb(enabled ? palette::accent : palette::mutedText);
    look.tick = 1;
  } else {
    look.fill = QColor::fromRgb(palette::surface);
  }
  // showsError() is false for a ticked box, so the error border goes only with the white fill. A
  // ticked border copies the fill and so turns grey with it when disabled.
  if (showsError()) {
    look.border = QColor::fromRgb(palette::danger);
    look.borderWidth = errorBorder;
  } else if (value_) {
    look.border = look.fill;
  } else {
    look.border = QColor::fromRgb(palette::disabledText);
  }
  return look;
}

ConsentCheckbox::Look ConsentCheckbox::currentLook() const {
  const Look to = targetLook();
  const qreal t = motion_->value();
  // At rest from_ plays no part. Halfway through ticking a box that showed its error, the border
  // is 1.75 px wide and the tick has opacity 0.5.
  if (t >= 1) return to;
  return Look{mix(from_.fill, to.fill, t), mix(from_.border, to.border, t),
              from_.borderWidth + (to.borderWidth - from_.borderWidth) * t, from_.tick + (to.tick - from_.tick) * t};
}

void ConsentCheckbox::setValue(bool value) {
  if (value_ == value) return;
  // Must be read before value_ changes, since currentLook() depends on it. Starting from the look
  // on screen also lets a change in mid-motion carry on without a jump.
  const Look shown = currentLook();
  value_ = value;
  setAccessibleChecked(value_);
  from_ = shown;
  refreshLook();
}

void ConsentCheckbox::setLabel(const QString& label) {
  label_->setText(label);
  setSemanticLabel(label);
}

QString ConsentCheckbox::label() const { return label_->text(); }

void ConsentCheckbox::setError(bool error) {
  if (error_ == error) return;
  const Look shown = currentLook();
  // The flag is kept even while the box is ticked, and shows as soon as it is unticked.
  error_ = error;
  from_ = shown;
  refreshLook();
}

void ConsentCheckbox::refreshLook() {
  label_->setColor(QColor::fromRgb(isEnabled() ? palette::text : palette::mutedText));
  // The duration is asked for at every change; when it comes out as zero, the new look is shown at
  // once.
  motion_->setDuration(int(motionDuration(this, changeDuration).count()));
  if (motion_->duration() > 0) {
    motion_->forwardFromZero();
  } else {
    motion_->jumpToEnd();
  }
  box_->update();
}

void ConsentCheckbox::changeEvent(QEvent* event) {
  PressableInkTile::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    from_ = currentLook();
    refreshLook();
  }
}

}  // namespace corvel
