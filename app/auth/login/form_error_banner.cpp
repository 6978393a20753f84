/*
 * Paints a rounded tinted box and lays out an icon and a label on it. The label holds the only
 * copy of the text that text() returns.
 */
#include "app/auth/login/form_error_banner.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvel {

FormErrorBanner::FormErrorBanner(const QString& text, QWidget* parent)
    : QWidget(parent), label_(new PlainLabel({}, appFont(13.5), textColor)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  // The stretch below the icon keeps it at the top, beside the first line, when the text wraps.
  // The 1 px margin lowers it slightly.
  auto* iconColumn = makeColumn(nullptr, 0, QMargins(0, 1, 0, 0));
  iconColumn->addWidget(new IconView(QStringLiteral("error_outline"), 18, QColor::fromRgb(iconColor), this));
  iconColumn->addStretch();
  row->addLayout(iconColumn);
  label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The label was made without a parent; adding it to this widget's layout gives it one.
  row->addWidget(label_, 1);
  setText(text);
}

void FormErrorBanner::setText(const QString& text) {
  label_->setText(text);
  setAccessibleName(text);
}

QString FormErrorBanner::text() const { return label_->text(); }

void FormErrorBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(background));
  painter.drawRoundedRect(QRectF(rect()), 14, 14);
}

}  // namespace corvel
