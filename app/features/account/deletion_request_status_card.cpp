/*
 * Shows a request that is waiting or approved: a chip, an explanation, the times and the withdraw
 * button. The constructor builds the parts that stay, and setRequest fills them and creates the
 * chip, so it has to be called before the card is shown. Withdrawing itself is left to the
 * callback.
 */
#include "app/features/account/deletion_request_status_card.h"

#include "app/features/account/deletion_request_time_line.h"
#include "app/features/account/deletion_texts.h"
#include "app/ui/app_fonts.h"
#include "app/ui/chips/status_chip.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/secondary_button.h"

namespace corvel {
namespace {

constexpr int statusPadding = 16;
constexpr int statusGap = 10;

}  // namespace

DeletionRequestStatusCard::DeletionRequestStatusCard(std::function<void()> withdraw, QWidget* parent)
    : SurfaceCard(new QWidget, statusPadding, parent), content_(child()) {
  setObjectName(QStringLiteral("deletion-request-status"));
  const AppLocalizations& l10n = l10nOf(parent);
  QVBoxLayout* column = makeColumn(content_, statusGap);
  explanation_ = new PlainLabel(QString(), appFont(14), palette::text, content_);
  explanation_->setObjectName(QStringLiteral("deletion-request-explanation"));
  sent_ = new DeletionRequestTimeLine(l10n.text(deletion_texts::sentLine), content_);
  sent_->setObjectName(QStringLiteral("deletion-request-sent"));
  decided_ = new DeletionRequestTimeLine(l10n.text(deletion_texts::decidedLine), content_);
  decided_->setObjectName(QStringLiteral("deletion-request-decided"));
  withdraw_ = new SecondaryButton(l10n.text(deletion_texts::withdrawRequest), content_);
  withdraw_->setObjectName(QStringLiteral("deletion-request-withdraw"));
  withdraw_->setButtonHeight(buttonHeight);
  withdraw_->setOnPressed(std::move(withdraw));
  column->addWidget(explanation_);
  column->addWidget(sent_);
  column->addWidget(decided_);
  column->addWidget(withdraw_);
}

void DeletionRequestStatusCard::setRequest(const AccountDeletionRequest& request, bool withdrawable) {
  const AppLocalizations& l10n = l10nOf(this);
  const bool approved = request.isApproved();
  // The chip takes its text and tone at construction, so it is replaced when the approval changes
  // and kept otherwise. Going from waiting to approved, for instance, deletes the warning chip and
  // creates a destructive one.
  if (!chip_ || approved != approved_) {
    delete chip_;
    chip_ = new StatusChip(l10n.text(approved ? deletion_texts::approvedChip : deletion_texts::awaitingChip),
                           approved ? ChipTone::destructive : ChipTone::warning, {}, false, content_);
    chip_->setObjectName(QStringLiteral("deletion-request-chip"));
    // Index 0 puts the chip above the explanation, although it is created after the other parts.
    // The cast holds because the constructor gave the content a vertical box layout.
    static_cast<QVBoxLayout*>(content_->layout())->insertWidget(0, chip_, 0, Qt::AlignLeft);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    chip_->show();
  }
  approved_ = approved;
  explanation_->setText(
      l10n.text(approved ? deletion_texts::approvedExplanation : deletion_texts::awaitingExplanation));
  sent_->setTime(request.createdAt);
  // Without an approval the decision time is cleared, so a time from an earlier request does not
  // linger.
  decided_->setTime(approved ? request.decidedAt : QString());
  withdrawable_ = withdrawable;
  // The caller decides whether withdrawing is possible; the screen passes true for a pending
  // request.
  withdraw_->setVisible(withdrawable);
}

// The withdraw button is the one control on the card, so it alone needs locking.
void DeletionRequestStatusCard::setBusy(bool busy) { withdraw_->setEnabled(!busy); }

QString DeletionRequestStatusCard::explanation() const { return explanation_->text(); }

}  // namespace corvel
