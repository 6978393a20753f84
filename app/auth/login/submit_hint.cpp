#include "app/auth/login/submit_hint.h"

#include "app/ui/app_fonts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvel {

SubmitHint::SubmitHint(const QString& text, Qt::Alignment alignment, const QString& key, QWidget* parent)
    : QWidget(parent), label_(new QLabel) {
  setObjectName(key);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setAlignment(alignment);
  label_->setFont(appFont(13));
  QPalette colors = label_->palette();
  colors.setColor(QPalette::WindowText, QColor::fromRgb(textColor));
  label_->setPalette(colors);
  layout->addWidget(label_);
  setText(text);
}

void SubmitHint::setText(const QString& text) { label_->setText(text); }

QString SubmitHint::text() const { return label_->text(); }

}  // namespace corvel
