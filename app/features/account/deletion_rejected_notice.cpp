/*
 * Lays out the fixed texts of a rejected request once, in the constructor, and leaves the part
 * that varies to setRequest. The reason label and the note show or hide together, depending on
 * whether the request carries a note.
 */
#include "app/features/account/deletion_rejected_notice.h"

#include "app/features/account/account_deletion_request.h"
#include "app/features/account/deletion_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"

namespace corvel {
namespace {

constexpr int rejectedPadding = 16;
constexpr int rejectedGap = 8;

}  // namespace

DeletionRejectedNotice::DeletionRejectedNotice(QWidget* parent)
    : SurfaceCard(new QWidget, rejectedPadding, parent) {
  setObjectName(QStringLiteral("deletion-rejected-notice"));
  const AppLocalizations& l10n = l10nOf(parent);
  // The content widget is created in the base initialiser, so it is fetched back here to receive
  // the column.
  QWidget* content = child();
  QVBoxLayout* column = makeColumn(content, rejectedGap);
  auto* chip = new StatusChip(l10n.text(deletion_texts::rejectedChip), ChipTone::destructive, {}, false, content);
  chip->setObjectName(QStringLiteral("deletion-rejected-chip"));
  column->addWidget(chip, 0, Qt::AlignLeft);
  column->addWidget(new PlainLabel(l10n.text(deletion_texts::rejectedLine), appFont(14, 600), palette::text, content));
  reasonLabel_ = new PlainLabel(l10n.text(deletion_texts::rejectedReason), appFont(13, 600), palette::mutedText, content);
  reasonLabel_->setObjectName(QStringLiteral("deletion-rejected-reason-label"));
  // The note starts empty while its label already has text, so setRequest has to run before the
  // card is shown; otherwise a reason heading would stand over nothing.
  note_ = new PlainLabel(QString(), appFont(14), palette::text, content);
  note_->setObjectName(QStringLiteral("deletion-rejected-note"));
  column->addWidget(reasonLabel_);
  column->addWidget(note_);
  column->addWidget(
      new PlainLabel(l10n.text(deletion_texts::rejectedClosing), appFont(14), palette::mutedText, content));
}

void DeletionRejectedNotice::setRequest(const AccountDeletionRequest& request) {
  // The flag is recomputed on each call, so a request without a note also hides the reason left by
  // an earlier one.
  hasNote_ = !request.note.isEmpty();
  note_->setText(request.note);
  reasonLabel_->setVisible(hasNote_);
  note_->setVisible(hasNote_);
}

}  // namespace corvel
