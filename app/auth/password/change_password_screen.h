#pragma once
// The password change of the signed-in staff member, in a dialog. Voluntary (the profile's
// button) it asks for the current password and can be cancelled; forced (the gate over the app)
// the current password may stay empty, and it offers the forgotten-password form and Logout
// instead of Cancel.

#include "app/auth/password/reauth_proof.h"
#include "app/ui/dialogs/app_dialog.h"
#include "app/ui/secondary_button.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

class QPushButton;

namespace corvel {

class AppPasswordField;
class InfoBar;
class PlainLabel;
class PrimaryButton;

// The proof a change sends instead of the current password: only in the forced form, with the
// current password left empty, and while the proof is younger than its lifetime.
std::optional<ReauthProof> proofToUse(bool forced, const QString& currentPassword,
                                      const std::optional<ReauthProof>& proof, const QDateTime& now);

class ChangePasswordScreen final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 440;

  // Made in `route`, which it closes with true once the password is changed.
  ChangePasswordScreen(ModalRoute* route, bool forced);

  bool isForced() const { return forced_; }
  // The form's own message; empty when none is shown.
  QString formError() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void submit();
  void setFormBusy(bool busy);
  void showFormError(const std::optional<QString>& text);
  [[nodiscard]] QCoro::Task<> runChange(QString current, QString next, std::optional<ReauthProof> proof);
  [[nodiscard]] QCoro::Task<> runLogout();
  [[nodiscard]] QCoro::Task<> runForgotPassword();
  [[nodiscard]] QCoro::Task<> signOutAndClose();

  QPointer<ModalRoute> route_;
  bool forced_;
  std::optional<ReauthProof> proof_;
  PlainLabel* intro_ = nullptr;
  AppPasswordField* current_;
  AppPasswordField* new_;
  AppPasswordField* confirm_;
  InfoBar* error_;
  QPushButton* forgot_ = nullptr;
  QPushButton* logout_ = nullptr;
  SecondaryButton* cancel_ = nullptr;
  PrimaryButton* submit_;
  std::optional<QString> errorText_;
};

// Opens the form over the window of `context`: a tap outside closes it only when not forced.
ModalRoute* openChangePasswordDialog(QWidget* context, bool forced);
// Opens the form and gives true once the password was changed, false when it closed otherwise.
[[nodiscard]] QCoro::Task<bool> showChangePasswordDialog(QWidget* context, bool forced = false);

// The profile's "Change password": an outlined button in the brand tone that opens the voluntary
// form. Its height is the caller's.
class ChangePasswordButton final : public SecondaryButton {
  Q_OBJECT
 public:
  explicit ChangePasswordButton(int height, QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  PlainLabel* text_;
};

}  // namespace corvel
