/*
 * Draws a rounded, bordered box and lays out a warning icon and a wrapping text on it.
 */
#include "app/auth/register/warning_note.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

// The label is made without a parent; adding it to the row, which is this widget's layout, hands
// it over. Its text is set through setText at the end, so that the accessible name is filled as
// well.
WarningNote::WarningNote(const QString& text, const QString& key, QWidget* parent)
    : QWidget(parent), label_(new PlainLabel({}, appFont(13), textColor)) {
  setObjectName(key);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  // The stretch under the icon keeps it beside the first line when the text wraps.
  auto* iconColumn = makeColumn(nullptr, 0, QMargins(0, 1, 0, 0));
  iconColumn->addWidget(new IconView(QStringLiteral("warning_amber"), 18, QColor::fromRgb(iconColor), this));
  iconColumn->addStretch();
  row->addLayout(iconColumn);
  label_->setWordWrap(true);
  label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  row->addWidget(label_, 1);
  setText(text);
}

void WarningNote::setText(const QString& text) {
  label_->setText(text);
  setAccessibleName(text);
}

QString WarningNote::text() const { return label_->text(); }

void WarningNote::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgb(border), 1));
  painter.setBrush(QColor::fromRgb(background));
  // A 1 px pen is centred on its path. On a 100 px wide note the path runs from 0.5 to 99.5, so
  // the border fills whole pixels and is not cut off at the edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace corvel
