/*
 * Lays out the title with a line under it on the left and two buttons on the right. Both callbacks
 * move straight into their buttons, so the header knows nothing of what they do. The texts are
 * read once in the constructor; afterwards only the visibility of the second line changes, when
 * the owner calls setWide.
 */
#include "app/features/requests/tickets_header.h"

#include "app/features/requests/requests_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvel {

TicketsHeader::TicketsHeader(std::function<void()> refresh, std::function<void()> newRequest, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("tickets-header"));
  const AppLocalizations& texts = l10nOf(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* titles = makeColumn(nullptr, 4);
  auto* title = new PlainLabel(texts.text(requests_texts::ticketsTitle), appFont(24, 800), palette::text, this);
  title->setObjectName(QStringLiteral("tickets-title"));
  titles->addWidget(title);
  // Kept as a member for setWide, and visible until that is first called with false.
  subtitle_ = new PlainLabel(texts.text(requests_texts::ticketsSubtitle), appFont(14), palette::mutedText, this);
  subtitle_->setObjectName(QStringLiteral("tickets-subtitle"));
  titles->addWidget(subtitle_);
  // The stretch gives the titles all the spare width, which keeps the buttons at the right edge.
  row->addLayout(titles, 1);
  auto* refreshButton = new SecondaryButton({}, this);
  refreshButton->setObjectName(QStringLiteral("ticket-refresh"));
  refreshButton->setIconName(QStringLiteral("refresh"));
  // The button has no text, so the tooltip and the semantic label are what name it.
  refreshButton->setToolTip(texts.text(requests_texts::refresh));
  refreshButton->setSemanticLabel(texts.text(requests_texts::refresh));
  refreshButton->setOnPressed(std::move(refresh));
  row->addWidget(refreshButton, 0, Qt::AlignVCenter);
  auto* send = new PrimaryButton(texts.text(requests_texts::sendRequest), this);
  send->setObjectName(QStringLiteral("ticket-new"));
  send->setIconName(QStringLiteral("add"));
  send->setOnPressed(std::move(newRequest));
  row->addWidget(send, 0, Qt::AlignVCenter);
}

// A hidden label takes no room in its layout, so the title then stands alone.
void TicketsHeader::setWide(bool wide) { subtitle_->setVisible(wide); }

}  // namespace corvel
