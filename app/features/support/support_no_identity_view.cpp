/*
 * Builds a scrolling page with an icon, a translated explanation and a contact card. The
 * constructor sets the explanation through retranslate once the widgets stand, and changeEvent
 * does so again on a locale change.
 */
#include "app/features/support/support_no_identity_view.h"

#include "app/auth/login/support_contact_card.h"
#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QEvent>

namespace corvel {

SupportNoIdentityView::SupportNoIdentityView(QWidget* parent)
    : QScrollArea(parent), text_(new PlainLabel(QString(), appFont(14, 500), palette::chromeBodyText)) {
  setObjectName(QStringLiteral("support-no-identity"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made under the view, so that the contact card finds the app's scopes as it is built.
  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, 16, 16);
  // This stretch and the one after the card share the spare height, which centres the group. In a
  // low window they shrink to nothing and the page scrolls.
  column->addStretch(1);
  column->addWidget(new IconView(QStringLiteral("support_agent"), 48, QColor::fromRgba(palette::accentStrong), content),
                    0, Qt::AlignHCenter);
  text_->setAlignment(Qt::AlignHCenter);
  column->addWidget(text_);
  column->addWidget(new SupportContactCard(content));
  column->addStretch(1);
  // Turns the content's background fill on, so the fill can be switched off only after this call.
  setWidget(content);
  // The ground of the page or the panel shows through.
  content->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  retranslate();
}

void SupportNoIdentityView::changeEvent(QEvent* event) {
  QScrollArea::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) retranslate();
}

void SupportNoIdentityView::retranslate() { text_->setText(l10nOf(this).text(support_texts::noIdentity)); }

}  // namespace corvel
