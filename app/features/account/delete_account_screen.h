#pragma once
// "/me/account/identity-delete": the person deletes their platform account, the sign-in behind all
// their workplaces, after confirming once more who they are. The account's states come from the
// kit's async views (loading, retrying, failed); once loaded, the form stays and is updated in
// place, with the stale banner when a reload failed. After the deletion the app signs out and the
// success dialog opens on the main window.

#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

class QVBoxLayout;

namespace corvel {

class AppLocalizations;
class DeleteAccountForm;
class KeptViewsStack;
class PlainLabel;
class SecondaryButton;

// Where the back button leads: the profile with a store, else the no-store page.
QString deleteAccountBackRoute(bool hasStore);

// The error text of a failed deletion; empty for NO_PLATFORM_IDENTITY, which reloads the account.
QString deleteAccountErrorText(const std::exception_ptr& failure, const AppLocalizations& l10n,
                               const QString& ownerAppName);

class DeleteAccountScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 1024;

  explicit DeleteAccountScreen(QWidget* parent);
  ~DeleteAccountScreen() override;

  // "loading", "retrying", "failed" or "data".
  QString phase() const { return phase_; }
  bool isBusy() const { return busy_; }
  QString errorText() const { return errorText_; }
  DeleteAccountForm* form() const { return form_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateView();
  void updateForm();
  void reload();
  void onReauth(QString method, QString secret);
  void onGoogleError(std::exception_ptr error);
  [[nodiscard]] QCoro::Task<> deleteAccountConfirmed(QString method, QString secret);

  QVBoxLayout* column_;
  SecondaryButton* back_;
  PlainLabel* title_;
  KeptViewsStack* body_;
  DeleteAccountForm* form_;
  QString phase_;
  bool stale_ = false;
  bool hasStore_ = false;
  QString signInEmail_;
  std::optional<int> shownWorkplaceCount_;
  bool busy_ = false;
  bool asking_ = false;
  QString errorText_;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
