/*
 * Wraps one small label in a column whose top margin makes the gap to the button above; the text
 * is kept only in the label.
 */
#include "app/auth/login/submit_hint.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/plain_label.h"

#include <QLabel>

namespace corvel {

SubmitHint::SubmitHint(const QString& text, Qt::Alignment alignment, const QString& key, QWidget* parent)
    : QWidget(parent), label_(new PlainLabel({}, appFont(13), textColor)) {
  setObjectName(key);
  label_->setAlignment(alignment);
  // The label is made without a parent; adding it to this widget's layout gives it one.
  makeColumn(this, 0, QMargins(0, 8, 0, 0))->addWidget(label_);
  setText(text);
}

void SubmitHint::setText(const QString& text) { label_->setText(text); }

QString SubmitHint::text() const { return label_->text(); }

}  // namespace corvel
