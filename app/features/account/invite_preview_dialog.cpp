/*
 * Shows the terms of an invite in a modal dialog and gives back the person's answer as a bool. The
 * dialog builds its lines once from the preview, and its two buttons pop the route with the
 * answer. showInvitePreviewDialog waits for that result and treats a missing one as a refusal.
 */
#include "app/features/account/invite_preview_dialog.h"

#include "app/features/account/join_store_texts.h"
#include "app/features/account/pay_rate_text.h"
#include "app/ui/app_fonts.h"
#include "app/ui/column.h"
#include "app/ui/overlay/overlay_host.h"
#include "app/ui/palette.h"
#include "app/ui/plain_label.h"
#include "app/ui/primary_button.h"
#include "app/ui/secondary_button.h"

#include <QHBoxLayout>

namespace corvel {
namespace {

constexpr int inviteLineGap = 10;
constexpr int inviteSectionGap = 16;
constexpr int inviteValueSize = 14;

// One label and value line; the value wraps.
void addInviteLine(QVBoxLayout* column, QWidget* owner, const QString& key, const QString& label, const QString& value,
                   bool muted = false) {
  // The row has no parent until addLayout below hands it to the column; the two labels belong to
  // owner from the start.
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // The same fixed width on each line makes the values start at one left edge, and long labels
  // wrap inside it.
  auto* labelView = new PlainLabel(label, appFont(inviteValueSize), palette::mutedText, owner);
  labelView->setFixedWidth(InvitePreviewDialog::labelWidth);
  labelView->setWordWrap(true);
  // A muted value loses both its weight and its colour, so it reads as a remark and not as a term
  // of the offer.
  auto* valueView = new PlainLabel(value, appFont(inviteValueSize, muted ? 400 : 600),
                                   muted ? palette::mutedText : palette::text, owner);
  valueView->setObjectName(key);
  valueView->setWordWrap(true);
  row->addWidget(labelView, 0, Qt::AlignTop);
  row->addWidget(valueView, 1, Qt::AlignTop);
  column->addLayout(row);
}

}  // namespace

QString inviteFeaturesText(qsizetype count, const AppLocalizations& l10n) {
  if (count == 0) return l10n.text(join_texts::noFeatures);
  return QString::number(count) + l10n.text(join_texts::featuresSuffix);
}

InvitePreviewDialog::InvitePreviewDialog(ModalRoute* route, const InvitePreview& preview, QWidget* parent)
    : AppDialog(parent) {
  // The dialog can be built without a parent; the route then supplies the texts.
  const AppLocalizations& l10n = l10nOf(parent ? parent : route);
  setObjectName(QStringLiteral("invite-terms-dialog"));
  setConstraints(maxWidth);
  setTitle(preview.storeName + l10n.text(join_texts::invitesYou));

  auto* content = new QWidget(this);
  QVBoxLayout* column = makeColumn(content, inviteLineGap);
  auto* intro = new PlainLabel(l10n.text(join_texts::readBeforeAccept), appFont(14), palette::mutedText, content);
  intro->setObjectName(QStringLiteral("invite-terms-intro"));
  intro->setWordWrap(true);
  column->addWidget(intro);
  // The column already leaves 10 between neighbours, so a spacer of 16 - 10 = 6 makes the section
  // gap 16.
  column->addSpacing(inviteSectionGap - inviteLineGap);
  // Position, department and job description are left out when empty; pay and features are shown
  // for any invite.
  if (!preview.positionName.isEmpty()) {
    addInviteLine(column, content, QStringLiteral("invite-terms-position"), l10n.text(join_texts::position),
                  preview.positionName);
  }
  if (!preview.departmentName.isEmpty()) {
    addInviteLine(column, content, QStringLiteral("invite-terms-department"), l10n.text(join_texts::department),
                  preview.departmentName);
  }
  // Without a salary rate the line still appears, with the text of payRateText in the muted style.
  addInviteLine(column, content, QStringLiteral("invite-terms-pay"), l10n.text(join_texts::pay),
                payRateText(preview, l10n), !preview.salaryRate.has_value());
  addInviteLine(column, content, QStringLiteral("invite-terms-features"), l10n.text(join_texts::whatYouCanDo),
                inviteFeaturesText(preview.effectivePermissions.size(), l10n));
  if (!preview.jobDescription.isEmpty()) {
    column->addSpacing(inviteSectionGap - inviteLineGap);
    column->addWidget(new PlainLabel(l10n.text(join_texts::jobInvolves), appFont(14, 700), palette::text, content));
    auto* job = new PlainLabel(preview.jobDescription, appFont(inviteValueSize), palette::text, content);
    job->setObjectName(QStringLiteral("invite-terms-job"));
    job->setWordWrap(true);
    column->addWidget(job);
  }
  setContent(content);

  auto* declineButton = new SecondaryButton(l10n.text(join_texts::decline));
  declineButton->setObjectName(QStringLiteral("invite-terms-decline"));
  // The callback holds only the route, and the value popped is what showInvitePreviewDialog
  // receives.
  declineButton->setOnPressed([route] { route->pop(false); });
  auto* acceptButton = new PrimaryButton(l10n.text(join_texts::acceptAndJoin));
  acceptButton->setObjectName(QStringLiteral("invite-terms-accept"));
  acceptButton->setOnPressed([route] { route->pop(true); });
  setActions({declineButton, acceptButton});
}

QCoro::Task<bool> showInvitePreviewDialog(QWidget* context, InvitePreview preview) {
  // The builder carries its own copy of the preview, so it does not depend on the caller's object
  // when it runs.
  ModalBuilder builder = [preview](ModalRoute* route) -> QWidget* {
    // The route is passed twice: as the one the buttons pop and as the Qt parent that owns the
    // dialog.
    return new InvitePreviewDialog(route, preview, route);
  };
  QCoro::Task<std::optional<bool>> pending = showAppDialog<bool>(context, std::move(builder), false);
  const std::optional<bool> accepted = co_await std::move(pending);
  // Closing without either button gives no value, which counts as not accepted.
  co_return accepted.value_or(false);
}

}  // namespace corvel
