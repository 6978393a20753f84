/*
 * Frames a text input and restyles the frame as focus, hover, error and enabled state change.
 * FieldBoxBase gathers these states from its events and setters, and restyle() passes the
 * resulting halo to a graphics effect and schedules a repaint of the box. The split is needed
 * because a widget cannot paint beyond its own rectangle, while its effect can. FieldBox and
 * AppTextBox add only the layout around the input.
 */
#include "app/ui/field_box.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/elided_label.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"

#include <QEnterEvent>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace corvel {

// Paints the halo of a box around the box, outside the widget's own rectangle. Without a halo it is
// off, and the box paints straight onto the window instead of through a picture of its own.
class FieldHaloEffect final : public QGraphicsEffect {
 public:
  explicit FieldHaloEffect(QObject* parent) : QGraphicsEffect(parent) { setEnabled(false); }

  void setHalo(std::optional<QColor> color, qreal radius) {
    // restyle() calls this on every state change, so an unchanged halo returns early and spares
    // the effect a repaint.
    if (color_ == color && radius_ == radius) return;
    color_ = color;
    radius_ = radius;
    setEnabled(color_.has_value());
    update();
  }
  // Reserves room for the halo, which would be clipped otherwise. It does not depend on whether a
  // halo is set, so setHalo need not announce a changed bounding rectangle.
  QRectF boundingRectFor(const QRectF& rect) const override {
    return rect.adjusted(-fieldHaloSpread, -fieldHaloSpread, fieldHaloSpread, fieldHaloSpread);
  }

 protected:
  void draw(QPainter* painter) override {
    if (color_) {
      const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
      // Caps the corner at half the shorter side: a 200 by 20 box with radius 14 uses 10. The
      // outer corner adds the spread, which keeps the ring equally wide around the bend.
      const qreal radius = std::min(radius_, std::min(box.width(), box.height()) / 2);
      QPainterPath outer;
      outer.addRoundedRect(box.adjusted(-fieldHaloSpread, -fieldHaloSpread, fieldHaloSpread, fieldHaloSpread),
                           radius + fieldHaloSpread, radius + fieldHaloSpread);
      QPainterPath inner;
      inner.addRoundedRect(box, radius, radius);
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      // Only the ring is filled, so a translucent halo colour does not show through the box
      // itself.
      painter->fillPath(outer.subtracted(inner), *color_);
      painter->restore();
    }
    // The box has to be drawn here in any case; an effect that skips drawSource leaves its widget
    // invisible.
    drawSource(painter);
  }

 private:
  std::optional<QColor> color_;
  qreal radius_ = defaultFieldRadius;
};

void applyFieldTextStyle(QWidget* input, int weight) {
  input->setFont(fieldTextStyle(false, weight).font);
  QPalette colors = input->palette();
  // Each colour group is set on its own, since the disabled one needs muted text. The transparent
  // base and window colours let the fill of the surrounding box show through.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor text = QColor::fromRgb(group == QPalette::Disabled ? palette::mutedText : palette::text);
    colors.setColor(group, QPalette::Text, text);
    colors.setColor(group, QPalette::WindowText, text);
    colors.setColor(group, QPalette::Base, Qt::transparent);
    colors.setColor(group, QPalette::Window, Qt::transparent);
    colors.setColor(group, QPalette::PlaceholderText, QColor::fromRgb(palette::mutedText));
    colors.setColor(group, QPalette::Highlight, withOpacity(palette::accent, 0.25));
    colors.setColor(group, QPalette::HighlightedText, QColor::fromRgb(palette::text));
  }
  input->setPalette(colors);
  input->setAutoFillBackground(false);
}

// The halo effect is created in the initialiser list because restyle() at the end already uses it.
// A null input is accepted and simply leaves the box without focus tracking.
FieldBoxBase::FieldBoxBase(QWidget* input, bool followsHover, QWidget* parent)
    : QWidget(parent), input_(input), followsHover_(followsHover), halo_(new FieldHaloEffect(this)) {
  setAttribute(Qt::WA_Hover, followsHover_);
  setGraphicsEffect(halo_);
  if (input_) {
    input_->setParent(this);
    input_->installEventFilter(this);
    setFocusProxy(input_);
    setFocusPolicy(Qt::ClickFocus);  // a click on the padding focuses the input
  }
  restyle();
}

void FieldBoxBase::setHasError(bool hasError) {
  if (hasError_ == hasError) return;
  hasError_ = hasError;
  restyle();
}

// Goes through restyle() because both the frame and the halo follow the radius.
void FieldBoxBase::setCornerRadius(qreal radius) {
  radius_ = radius;
  restyle();
}

void FieldBoxBase::setFillColor(std::optional<QColor> fill) {
  fill_ = fill;
  restyle();
}

// hovering_ is recorded for every box, but counts only where followsHover_ is set, so AppTextBox
// does not react to the pointer.
InteractionStates FieldBoxBase::states() const {
  return interactionStates(isEnabled(), followsHover_ && hovering_, false, focused_);
}

FieldDecoration FieldBoxBase::currentDecoration() const {
  return inlineFieldDecoration(!isEnabled(), hasError_, states(), fill_, radius_);
}

// The update() is needed besides setHalo, which returns early when the halo is the same although
// the border or fill may have changed.
void FieldBoxBase::restyle() {
  halo_->setHalo(currentDecoration().halo, radius_);
  update();
}

// Watches the input's focus without consuming the event, so the input still handles it. focused_
// is stored before the signal goes out, so listeners that ask states() get the new value.
bool FieldBoxBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool focused = event->type() == QEvent::FocusIn;
    if (focused != focused_) {
      focused_ = focused;
      restyle();
      Q_EMIT focusChanged(focused_);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FieldBoxBase::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  restyle();
  QWidget::enterEvent(event);
}

void FieldBoxBase::leaveEvent(QEvent* event) {
  hovering_ = false;
  restyle();
  QWidget::leaveEvent(event);
}

void FieldBoxBase::changeEvent(QEvent* event) {
  // The decoration and states() both read isEnabled(), so the halo and the frame must be worked
  // out again.
  if (event->type() == QEvent::EnabledChange) restyle();
  QWidget::changeEvent(event);
}

void FieldBoxBase::paintEvent(QPaintEvent*) {
  FieldDecoration decoration = currentDecoration();
  decoration.halo.reset();  // the effect paints it outside the box
  QPainter painter(this);
  paintFieldDecoration(painter, QRectF(rect()), decoration);
}

// The row and the prefix view must exist before relayout(), which uses both. The prefix stays
// hidden until it gets a name.
FieldBox::FieldBox(QWidget* input, QWidget* parent) : FieldBoxBase(input, true, parent) {
  row_ = new QHBoxLayout(this);
  row_->setSpacing(0);
  prefix_ = new IconView(QString(), 17, QColor::fromRgb(palette::mutedText), this);
  prefix_->hide();
  relayout();
}

void FieldBox::setPrefixIcon(const QString& name) {
  prefix_->setName(name);
  relayout();
}

void FieldBox::setSuffix(QWidget* suffix) {
  if (suffix_ == suffix) return;
  // Deletion is deferred, so a suffix may be replaced from within its own event handler.
  // relayout() takes its layout item out at once.
  if (suffix_) suffix_->deleteLater();
  suffix_ = suffix;
  if (suffix_) suffix_->setParent(this);
  relayout();
}

// Rebuilds the whole row from the current prefix, input and suffix, so the order stays right
// whichever setter ran last.
void FieldBox::relayout() {
  while (QLayoutItem* item = row_->takeAt(0)) delete item;  // widgets stay, only the items go
  const bool hasPrefix = !prefix_->name().isEmpty();
  const QMarginsF padding = fieldContentPadding(hasPrefix);
  // Half pixels of the padding: the top takes the smaller half.
  row_->setContentsMargins(0, static_cast<int>(padding.top()), 0, static_cast<int>(std::ceil(padding.bottom())));
  if (hasPrefix) {
    row_->addSpacing(10);
    row_->addWidget(prefix_, 0, Qt::AlignVCenter);
    row_->addSpacing(2);
  }
  prefix_->setVisible(hasPrefix);
  // The side padding is added as spacing, not as margins, because it belongs next to the input,
  // between the prefix and the suffix.
  row_->addSpacing(static_cast<int>(padding.left()));
  if (input_) row_->addWidget(input_, 1);
  row_->addSpacing(static_cast<int>(padding.right()));
  if (suffix_) {
    row_->addWidget(suffix_, 0, Qt::AlignVCenter);
    suffix_->show();
  }
}

AppTextBox::AppTextBox(QWidget* input, QWidget* parent) : FieldBoxBase(input, false, parent) {
  setMinimumHeight(minimumBoxHeight);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(14, 6, 14, 6);
  row_->setSpacing(0);
  column_ = makeColumn();
  label_ = new ElidedLabel(QString(), this);
  label_->setObjectName(QStringLiteral("field-inline-label"));
  label_->setFont(appFont(11.5, 500));
  label_->setLineHeight(1.1);
  label_->setMaxLines(1);
  label_->setColor(QColor::fromRgb(palette::mutedText));
  label_->hide();
  // Equal stretches above and below centre the label and input together. A hidden label takes no
  // room, so the input alone is then centred.
  column_->addStretch(1);
  column_->addWidget(label_);
  if (input_) column_->addWidget(input_);
  column_->addStretch(1);
  row_->addLayout(column_, 1);
}

// An empty label is hidden, which gives its height back to the column.
void AppTextBox::setLabel(const QString& label) {
  label_->setText(label);
  label_->setVisible(!label.isEmpty());
}

void AppTextBox::setTrailing(QWidget* trailing) {
  if (trailing_ == trailing) return;
  if (trailing_) {
    // This row is not rebuilt as in FieldBox, so the old view has to be removed from it explicitly
    // before its deferred deletion.
    row_->removeWidget(trailing_);
    trailing_->deleteLater();
  }
  trailing_ = trailing;
  if (trailing_) {
    trailing_->setParent(this);
    row_->addWidget(trailing_, 0, Qt::AlignVCenter);
    trailing_->show();
  }
  // Runs after each change, so removing the trailing view brings the right margin back from 6 to
  // 14.
  row_->setContentsMargins(14, 6, trailing_ ? 6 : 14, 6);
}

}  // namespace corvel
