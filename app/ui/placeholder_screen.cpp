/*
 * Shows a title and a fixed message, centred, in the current language. The title is kept as a pair
 * of texts, not as a finished string, so that retranslate() can pick the right one again whenever
 * the locale changes.
 */
#include "app/ui/placeholder_screen.h"

#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>
#include <QFont>
#include <QVBoxLayout>

namespace corvel {

// The labels start without a parent; adding them to the layout below makes them children of this
// screen, which then owns them.
PlaceholderScreen::PlaceholderScreen(const QString& objectName, TextPair title, QWidget* parent)
    : QWidget(parent), title_(title), titleLabel_(new PlainLabel), messageLabel_(new PlainLabel) {
  setObjectName(objectName);
  titleLabel_->setObjectName(QStringLiteral("placeholder-title"));
  messageLabel_->setObjectName(QStringLiteral("placeholder-message"));
  for (PlainLabel* label : {titleLabel_, messageLabel_}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
  }
  QFont titleFont = titleLabel_->font();
  titleFont.setPixelSize(20);
  titleFont.setWeight(QFont::Bold);
  titleLabel_->setFont(titleFont);
  titleLabel_->setColor(QColor::fromRgb(palette::chromeText));
  messageLabel_->setColor(QColor::fromRgb(palette::chromeMutedText));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  // Equal stretches above and below keep the two labels in the vertical middle.
  layout->addStretch(1);
  layout->addWidget(titleLabel_);
  layout->addWidget(messageLabel_);
  layout->addStretch(1);
  // Sets the first texts; later ones come through changeEvent().
  retranslate();
}

QString PlaceholderScreen::titleText() const { return titleLabel_->text(); }

void PlaceholderScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void PlaceholderScreen::retranslate() {
  const AppLocalizations& l10n = l10nOf(this);
  titleLabel_->setText(l10n.text(title_));
  messageLabel_->setText(l10n.text(placeholderNotBuiltText));
}

}  // namespace corvel
