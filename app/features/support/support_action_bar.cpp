/*
 * Builds a bar from a note and a button that the subclass supplies, since the constructor is
 * protected. Both texts are kept as language pairs, so a locale change can set them again without
 * rebuilding the bar.
 */
#include "app/features/support/support_action_bar.h"

#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/pill_button.h"
#include "app/ui/plain_label.h"

#include <QEvent>

namespace corvel {

SupportActionBar::SupportActionBar(const TextPair& note, const TextPair& label, PillButton* button,
                                   const QString& buttonKey, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent),
      note_(note),
      label_(label),
      text_(new PlainLabel(QString(), appFont(13, 500), palette::mutedText, this)),
      button_(button) {
  // From here on the bar owns the button through Qt's parent link, so the caller must not delete
  // it.
  button_->setParent(this);
  button_->setObjectName(buttonKey);
  button_->setOnPressed(std::move(onPressed));
  QVBoxLayout* column = makeColumn(this, 10, 12);
  column->addWidget(text_);
  // Left alignment keeps the button at its own width instead of stretching it across the column.
  column->addWidget(button_, 0, Qt::AlignLeft);
  retranslate();
}

void SupportActionBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void SupportActionBar::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  text_->setText(texts.text(note_));
  button_->setText(texts.text(label_));
  button_->setAccessibleName(texts.text(label_));
}

}  // namespace corvel
