#pragma once
// The form that sends a deletion request: the notice of a rejected request when there is one, the
// optional reason and "Send request".

#include "app/features/account/account_deletion_request.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class DeletionRejectedNotice;
class PrimaryButton;

class DeletionRequestForm final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int buttonHeight = 44;
  static constexpr int noticeGap = 16;

  DeletionRequestForm(std::function<void()> send, QWidget* parent);

  // The rejected request whose notice shows; none hides the notice.
  void setRejected(const std::optional<AccountDeletionRequest>& rejected);
  void setBusy(bool busy);

  QString reason() const;
  void clearReason();
  AppTextField* reasonField() const { return reason_; }
  PrimaryButton* sendButton() const { return send_; }
  DeletionRejectedNotice* rejectedNotice() const { return notice_; }
  bool showsRejected() const { return showsRejected_; }

 private:
  DeletionRejectedNotice* notice_;
  QWidget* noticeGap_;
  AppTextField* reason_;
  PrimaryButton* send_;
  bool showsRejected_ = false;
};

}  // namespace corvel
