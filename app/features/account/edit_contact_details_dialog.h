#pragma once
// The dialog that edits the phone, national ID and address of the employee record. It sends the
// change through the caller's operation and closes once that went through; a failure leaves it
// open with what was typed.

#include "app/features/account/employee_record.h"
#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

class AppTextField;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

// Sends the change: the phone always, the national ID and the address only when given.
using ContactSave =
    std::function<QCoro::Task<void>(QString phone, std::optional<QString> nationalId, std::optional<QString> address)>;

class EditContactDetailsDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;
  static constexpr int phoneLimit = 32;
  static constexpr int textLimit = 255;

  EditContactDetailsDialog(ModalRoute* route, EmployeeRecord record, ContactSave save, QWidget* parent);

  bool saving() const { return saving_; }
  // Checks the lengths (a too-long text is told in a toast and nothing is sent), then sends the
  // phone with what changed of the other two; closes on success.
  [[nodiscard]] QCoro::Task<> saveContactDetails();

 private:
  void refresh();

  ModalRoute* route_;
  EmployeeRecord record_;
  ContactSave save_;
  bool saving_ = false;

  AppTextField* phone_;
  AppTextField* nationalId_;
  AppTextField* address_;
  SecondaryButton* cancel_;
  PrimaryButton* saveButton_;
};

// Shows the dialog for the record over the window of `context` (a tap outside does not close it);
// its Save reloads the record through the container of `context`. Completes when it has closed.
[[nodiscard]] QCoro::Task<> openEditContactDetails(QWidget* context, EmployeeRecord record);

}  // namespace corvel
