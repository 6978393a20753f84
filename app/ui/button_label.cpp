/*
 * Shows either an icon with text or one caller's widget, centred between two stretches of a row.
 * All parts stay in the row, and updateVisibility() decides which are seen, so each setter that
 * changes content ends by calling it. Text and icon set while a child is shown are kept and appear
 * once the child is removed.
 */
#include "app/ui/button_label.h"

#include "app/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace corvel {
namespace {

// The button's text on one line; squeezed below its width it ends in "…" instead of being cut.
class ButtonText final : public QLabel {
 public:
  using QLabel::QLabel;

  // Lets the layout shrink the text down to the width of "…"; QLabel's own minimum would otherwise
  // hold the full text width. The smaller of the two is taken, so a very short text does not grow.
  QSize minimumSizeHint() const override {
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("…"))));
    return size;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect box = contentsRect();
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text()) <= box.width()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text(), Qt::ElideRight, box.width()));
  }
};

}  // namespace

ButtonLabel::ButtonLabel(QWidget* parent) : QWidget(parent) {
  // Clicks and hovers pass through to the widget underneath, so the label does not swallow the
  // button's input.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(6);
  row_->addStretch(1);
  icon_ = new IconView(QString(), 16, QColor(), this);
  icon_->setObjectName(QStringLiteral("button-icon"));
  row_->addWidget(icon_, 0, Qt::AlignVCenter);
  text_ = new ButtonText(this);
  text_->setObjectName(QStringLiteral("button-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignCenter);
  row_->addWidget(text_, 0, Qt::AlignVCenter);
  row_->addStretch(1);
  updateVisibility();
}

void ButtonLabel::setText(const QString& text) {
  text_->setText(text);
  updateVisibility();
}

QString ButtonLabel::text() const { return text_->text(); }

void ButtonLabel::setIconName(const QString& name) {
  icon_->setName(name);
  updateVisibility();
}

void ButtonLabel::setIconSize(qreal pixelSize) { icon_->setPixelSize(pixelSize); }

void ButtonLabel::setChild(QWidget* child) {
  if (child_ == child) return;
  // The old child is deleted through the event loop, so it may be replaced from within one of its
  // own signals.
  if (child_) {
    row_->removeWidget(child_);
    child_->deleteLater();
  }
  child_ = child;
  if (child_) {
    child_->setParent(this);
    // Inserts before the trailing stretch to stay centred: with stretch, icon, text and stretch
    // the count is 4, so the child goes in at 3.
    row_->insertWidget(row_->count() - 1, child_, 0, Qt::AlignVCenter);
  }
  updateVisibility();
}

void ButtonLabel::setForeground(const QColor& color) {
  QPalette colors = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colors.setColor(group, QPalette::WindowText, color);
    colors.setColor(group, QPalette::ButtonText, color);
    colors.setColor(group, QPalette::Text, color);
  }
  setPalette(colors);
}

void ButtonLabel::setTextFont(const QFont& font) {
  setFont(font);
  text_->setFont(font);
}

void ButtonLabel::updateVisibility() {
  const bool own = child_ != nullptr;
  icon_->setVisible(!own && !icon_->name().isEmpty());
  text_->setVisible(!own && !text_->text().isEmpty());
  // Needed because setParent() hides a widget, even one that was visible before.
  if (child_) child_->show();
}

}  // namespace corvel
