/*
 * Stacks the rejection notice, the reason field and the send button, and leaves sending to the
 * callback it was given. The owner of the form drives it from outside: it sets the rejected
 * request and the busy state, reads the reason when it sends and clears it afterwards.
 */
#include "app/features/account/deletion_request_form.h"

#include "app/features/account/deletion_rejected_notice.h"
#include "app/features/account/deletion_texts.h"
#include "app/ui/app_text_field.h"
#include "app/ui/column.h"
#include "app/ui/palette.h"
#include "app/ui/primary_button.h"

namespace corvel {
namespace {

constexpr int requestFormGap = 12;

}  // namespace

DeletionRequestForm::DeletionRequestForm(std::function<void()> send, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("deletion-request-form"));
  const AppLocalizations& l10n = l10nOf(parent);
  QVBoxLayout* column = makeColumn(this, 0);
  notice_ = new DeletionRejectedNotice(this);
  notice_->setVisible(false);
  // The gap under the notice is a widget, not layout spacing, because it has to disappear with the
  // notice; a hidden widget takes no room in the column.
  noticeGap_ = new QWidget(this);
  noticeGap_->setFixedHeight(noticeGap);
  noticeGap_->setVisible(false);
  reason_ = new AppTextField(this, AppTextFieldOptions{.maxLines = 3, .minLines = 2});
  reason_->setObjectName(QStringLiteral("deletion-request-reason"));
  reason_->setLabel(l10n.text(deletion_texts::reasonLabel));
  reason_->setHint(l10n.text(deletion_texts::reasonHint));
  send_ = new PrimaryButton(l10n.text(deletion_texts::sendRequest), this);
  send_->setObjectName(QStringLiteral("deletion-request-send"));
  send_->setButtonHeight(buttonHeight);
  send_->setBackground(QColor::fromRgb(palette::danger));
  // The callback takes no argument, so the sender reads the text through reason().
  send_->setOnPressed(std::move(send));
  column->addWidget(notice_);
  column->addWidget(noticeGap_);
  column->addWidget(reason_);
  column->addSpacing(requestFormGap);
  column->addWidget(send_);
}

void DeletionRequestForm::setRejected(const std::optional<AccountDeletionRequest>& rejected) {
  showsRejected_ = rejected.has_value();
  // The notice is filled before it is shown. With no rejected request it keeps its old content,
  // which stays hidden until the next one replaces it.
  if (rejected) notice_->setRequest(*rejected);
  notice_->setVisible(showsRejected_);
  noticeGap_->setVisible(showsRejected_);
}

// The field is locked along with the button, so the text cannot change while the request made from
// it is being sent.
void DeletionRequestForm::setBusy(bool busy) {
  reason_->setEnabled(!busy);
  send_->setEnabled(!busy);
}

QString DeletionRequestForm::reason() const { return reason_->text(); }

void DeletionRequestForm::clearReason() { reason_->setText(QString()); }

}  // namespace corvel
