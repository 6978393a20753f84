#include "app/auth/login/form_error_banner.h"

#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvel {

FormErrorBanner::FormErrorBanner(const QString& text, QWidget* parent) : QWidget(parent), label_(new QLabel) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto* iconColumn = new QVBoxLayout;
  iconColumn->setContentsMargins(0, 1, 0, 0);
  iconColumn->addWidget(new IconView(QStringLiteral("error_outline"), 18, QColor::fromRgb(iconColor), this));
  iconColumn->addStretch();
  row->addLayout(iconColumn);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setFont(appFont(13.5));
  QPalette colors = label_->palette();
  colors.setColor(QPalette::WindowText, QColor::fromRgb(textColor));
  label_->setPalette(colors);
  label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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
