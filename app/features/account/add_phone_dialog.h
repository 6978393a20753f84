#pragma once
// The prompt for the phone number that a store needs before a person may join it. The number is
// saved on the platform account through the caller's operation; the dialog closes with true once
// that went through, and stays open with the reason when it did not.

#include "app/ui/dialogs/app_dialog.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace corvel {

class AppTextField;
class ModalRoute;
class PrimaryButton;
class SecondaryButton;

// Saves the phone number (trimmed, at most phoneLimit characters).
using PhoneSave = std::function<QCoro::Task<void>(QString phone)>;

class AddPhoneDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;
  static constexpr int phoneLimit = 32;

  AddPhoneDialog(ModalRoute* route, PhoneSave save, QWidget* parent);

  bool saving() const { return saving_; }
  // Sends the trimmed number unless it is empty or too long (then the error says so and nothing
  // is sent); closes with true on success.
  [[nodiscard]] QCoro::Task<> savePhone();

 private:
  void refresh();

  ModalRoute* route_;
  PhoneSave save_;
  bool saving_ = false;
  AppTextField* phone_;
  SecondaryButton* cancel_;
  PrimaryButton* saveButton_;
};

// Opens the dialog over the window of `context` (a tap outside does not close it); its Save goes
// to the platform account through the container of `context`. True when a number was saved.
[[nodiscard]] QCoro::Task<bool> showAddPhoneDialog(QWidget* context);

}  // namespace corvel
