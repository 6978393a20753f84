#pragma once
// What an invite offers, read before the person accepts: the store, the position, the pay, how
// many features the position opens and the job description. Decline closes with false, "Accept
// and join" with true.

#include "app/auth/invite_preview.h"
#include "app/core/l10n/app_localizations.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>

namespace corvel {

class ModalRoute;

class InvitePreviewDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 520;
  static constexpr int labelWidth = 132;

  InvitePreviewDialog(ModalRoute* route, const InvitePreview& preview, QWidget* parent);
};

// "No features enabled yet" for 0, else the count and " features in this shop".
QString inviteFeaturesText(qsizetype count, const AppLocalizations& l10n);

// Opens the dialog over the window of `context` (a tap outside does not close it); true when
// accepted, false when declined or closed otherwise.
[[nodiscard]] QCoro::Task<bool> showInvitePreviewDialog(QWidget* context, InvitePreview preview);

}  // namespace corvel
