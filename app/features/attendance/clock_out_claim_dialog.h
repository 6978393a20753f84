#pragma once
// The claim of the real leaving time of a shift that the system closed: the dialog that asks for
// it and sends it to the manager, and the helpers it reads the time and the failures with.

#include "app/core/l10n/app_localizations.h"
#include "app/features/attendance/attendance_status.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

class QLabel;

namespace corvel {

class AppTextField;
class ClockOutClaimController;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

namespace platform {
class ProviderContainer;
}

// "H:M" with an hour 0..23 and a minute 0..59 (white space around it ignored) on the day of the
// guessed clock-out, a day later when that is before the clock-in; none for any other text.
std::optional<QDateTime> parseClaimTime(const QString& text, const AutoClosedShift& item);

// The message of a failed claim: the text of its ATTENDANCE_CLAIM_* code, else errorMessage.
QString claimErrorMessage(std::exception_ptr failure, const AppLocalizations& l10n);

// "2h 5m", "1h", "0m" (Vietnamese "p" for minutes); a negative count is 0.
QString formatWorkedMinutes(qint64 minutes, const AppLocalizations& l10n);

class ClockOutClaimDialog : public AppDialog {
  Q_OBJECT
 public:
  ClockOutClaimDialog(ModalRoute* route, AutoClosedShift item, std::shared_ptr<ClockOutClaimController> controller,
                      QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  std::optional<QString> errorText() const { return errorText_; }
  // Sends the typed time; closes on success, else keeps the input and shows why.
  [[nodiscard]] QCoro::Task<> sendClockOutClaim();

 private:
  void refresh();

  ModalRoute* route_;
  AutoClosedShift item_;
  std::shared_ptr<ClockOutClaimController> controller_;
  bool busy_ = false;
  std::optional<QString> errorText_;
  AppTextField* time_;
  AppTextField* reason_;
  QLabel* error_;
  SecondaryButton* cancel_;
  PrimaryButton* submit_;
};

// Shows the dialog for the shift (not closed by a tap outside); completes when it closes.
[[nodiscard]] QCoro::Task<> openClockOutClaimDialog(QWidget* context, platform::ProviderContainer& container,
                                                    AutoClosedShift item);

}  // namespace corvel
