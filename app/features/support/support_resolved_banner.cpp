/*
 * Composes the sentence about a closed session and shows it next to an icon on a rounded, muted
 * ground. setBanner gives the same sentence to the label and to the accessible name, so what is
 * seen and what is read aloud agree.
 */
#include "app/features/support/support_resolved_banner.h"

#include "app/core/l10n/app_localizations.h"
#include "app/features/support/support_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/icons.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvel {

namespace {
constexpr qreal supportBannerRadius = 12;
}  // namespace

// The pieces are joined with nothing between them, so spaces and punctuation must be part of the
// translated texts. For session 12 with 5 days left and no name the order is supportClosed, 12,
// historyDeleted, 5, daysNewSession.
QString supportResolvedText(const SupportSession& session, int daysLeft, const AppLocalizations& texts) {
  const QString number = QString::number(session.seq);
  // The QString wrappers give both branches one type, even where + yields a string builder
  // expression.
  const QString opening = session.resolvedByName.isEmpty()
                              ? QString(texts.text(support_texts::supportClosed) + number)
                              : QString(session.resolvedByName + texts.text(support_texts::closedBy) + number);
  return opening + texts.text(support_texts::historyDeleted) + QString::number(daysLeft) +
         texts.text(support_texts::daysNewSession);
}

SupportResolvedBanner::SupportResolvedBanner(QWidget* parent)
    : QWidget(parent), text_(new PlainLabel(QString(), appFont(13, 500), palette::chromeBodyText, this)) {
  setObjectName(QStringLiteral("support-resolved-banner"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  // Aligned to the top, so the icon stays beside the first line when the text wraps.
  row->addWidget(new IconView(QStringLiteral("history"), 20, QColor::fromRgba(palette::mutedText), this), 0,
                 Qt::AlignTop);
  row->addWidget(text_, 1);
}

void SupportResolvedBanner::setBanner(const SupportSession& session, int daysLeft) {
  const QString text = supportResolvedText(session, daysLeft, l10nOf(this));
  text_->setText(text);
  setAccessibleName(text);
}

QString SupportResolvedBanner::text() const { return text_->text(); }

void SupportResolvedBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Without a pen no outline is drawn around the fill.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(palette::surfaceMuted));
  p.drawRoundedRect(rect(), supportBannerRadius, supportBannerRadius);
}

}  // namespace corvel
