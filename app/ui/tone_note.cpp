/*
 * Holds one label in a padded, tone-tinted rounded box; `setNote` changes the tone, text, text
 * colour and accessible name together, so the box and its label can't disagree.
 */
#include "app/ui/tone_note.h"

#include "app/ui/app_fonts.h"
#include "app/ui/plain_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

ToneNote::ToneNote(ChipTone tone, const QString& text, QWidget* parent)
    : QWidget(parent), tone_(tone), label_(new PlainLabel(text, appFont(13, 500), toneTextColor(tone).rgba(), this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(notePadding, notePadding - 2, notePadding, notePadding - 2);
  column->addWidget(label_);
  // Repeats the label's text and colour, but is needed for the accessible name, which the
  // initialisers don't set.
  setNote(tone, text);
}

void ToneNote::setNote(ChipTone tone, const QString& text) {
  tone_ = tone;
  label_->setText(text);
  label_->setColor(toneTextColor(tone));
  setAccessibleName(text);
  update();
}

QString ToneNote::text() const { return label_->text(); }

void ToneNote::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(toneTint(tone_));
  painter.drawRoundedRect(QRectF(rect()), noteRadius, noteRadius);
}

}  // namespace corvel
