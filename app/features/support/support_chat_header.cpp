/*
 * Builds the chat's title row and the flat button style it uses for both actions. The callbacks go
 * straight to the buttons; the owner sets the title size and the refresh state from outside. The
 * texts are read from the localizations at construction and again on each locale change.
 */
#include "app/features/support/support_chat_header.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/elided_label.h"
#include "app/ui/palette.h"
#include "app/ui/secondary_button.h"

#include <QEvent>
#include <QHBoxLayout>

namespace corvel {

SecondaryButton* makeSupportTextButton(const QString& icon, QWidget* parent) {
  auto* button = new SecondaryButton(QString(), parent);
  button->setIconName(icon);
  // Fill and border are fully transparent instead of absent, so the button keeps its padding and
  // height while only the icon and text show.
  button->setBackground(withOpacity(palette::surface, 0));
  button->setBorderColor(withOpacity(palette::surface, 0));
  button->setForeground(QColor::fromRgba(palette::accent));
  button->setHorizontalPadding(10);
  button->setButtonHeight(40);
  return button;
}

SupportChatHeader::SupportChatHeader(std::function<void()> onBack, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent),
      back_(makeSupportTextButton(QStringLiteral("arrow_back"), this)),
      title_(new ElidedLabel(QString(), this)),
      refresh_(makeSupportTextButton(QStringLiteral("refresh"), this)) {
  setObjectName(QStringLiteral("support-chat-header"));
  back_->setObjectName(QStringLiteral("support-back"));
  refresh_->setObjectName(QStringLiteral("support-refresh"));
  title_->setObjectName(QStringLiteral("support-title"));
  title_->setMaxLines(1);
  title_->setColor(QColor::fromRgba(palette::text));
  back_->setOnPressed(std::move(onBack));
  refresh_->setOnPressed(std::move(onRefresh));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(back_);
  // The stretch gives the title all the width the buttons leave, which also keeps the refresh
  // button at the right edge.
  row->addWidget(title_, 1);
  row->addWidget(refresh_);
  // Gives the title a font before the owner knows the window's width; the owner calls this again
  // when it does.
  setDesktop(false);
  retranslate();
}

void SupportChatHeader::setDesktop(bool desktop) { title_->setFont(appFont(desktop ? 24 : 20, 800)); }

void SupportChatHeader::setRefreshEnabled(bool enabled) { refresh_->setEnabled(enabled); }

void SupportChatHeader::changeEvent(QEvent* event) {
  // The base class handles the event first; the texts follow only when the locale itself changed.
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void SupportChatHeader::retranslate() {
  const AppLocalizations& texts = l10nOf(this);
  back_->setText(texts.text(support_texts::back));
  back_->setAccessibleName(texts.text(support_texts::back));
  title_->setText(texts.text(support_texts::title));
  refresh_->setText(texts.text(support_texts::refresh));
  refresh_->setAccessibleName(texts.text(support_texts::refresh));
}

}  // namespace corvel
