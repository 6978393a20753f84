#pragma once
// "/me/account/delete": the staff member asks the current store to end their job there, sees the
// request while it waits or once it was approved, and withdraws it while it waits. The title, the
// introduction and what the request does stay on top; below them the request's state, which keeps
// its content while the request reloads after a send or a withdrawal.

#include "app/features/account/deletion_confirm_dialog.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace corvel {

class CenteredLoader;
class DeletionRequestForm;
class DeletionRequestStatusCard;
class ErrorRetryView;
class PlainLabel;

class DeletionRequestScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int wideFrom = 1024;

  explicit DeletionRequestScreen(QWidget* parent);

  // What shows under the fixed texts: "loading", "error", "status" or "form".
  QString contentState() const { return contentState_; }
  bool isBusy() const { return busy_; }
  DeletionRequestForm* form() const { return form_; }
  DeletionRequestStatusCard* statusCard() const { return status_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Asks with the confirmation unless a write or another question is under way; true only for the
  // confirming answer.
  [[nodiscard]] QCoro::Task<bool> confirm(DeletionConfirmation confirmation);
  [[nodiscard]] QCoro::Task<> sendDeletionRequest();
  [[nodiscard]] QCoro::Task<> withdrawDeletionRequest();
  void updateView();
  void showContent(const QString& state, QWidget* view);
  void setBusy(bool busy);

  QVBoxLayout* column_;
  PlainLabel* title_;
  QWidget* contentArea_;
  QVBoxLayout* contentColumn_;
  QPointer<CenteredLoader> loader_;
  QPointer<ErrorRetryView> error_;
  QString errorShown_;
  DeletionRequestForm* form_;
  DeletionRequestStatusCard* status_;
  QString contentState_;
  bool busy_ = false;
  bool asking_ = false;
  platform::Consumer consumer_;  // last: destroyed first
};

}  // namespace corvel
