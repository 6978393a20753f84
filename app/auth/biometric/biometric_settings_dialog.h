#pragma once
// The profile's biometric sign-in settings: a switch that turns biometric sign-in on for the
// signed-in account on this device (after one local prompt) or off again, with what went wrong
// and what is not set up yet below it.

#include "app/ui/dialogs/app_dialog.h"
#include "platform/reactive/consumer.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace corvel {

class ModalRoute;
class PlainLabel;
class SwitchTile;
struct Staff;

// The staff member's e-mail trimmed and lower-cased: what the biometric flag holds.
QString normalizedEmail(const Staff& staff);

class BiometricSettingsDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 420;

  explicit BiometricSettingsDialog(ModalRoute* route);

  // The switch's value: none until the flag was read.
  std::optional<bool> value() const { return value_; }
  bool isBusy() const { return busy_; }

 private:
  // The signed-in staff member's normalised e-mail; empty when nobody is signed in.
  QString currentEmail();
  [[nodiscard]] QCoro::Task<> load();
  [[nodiscard]] QCoro::Task<> switchTo(bool on);
  [[nodiscard]] QCoro::Task<> turnOn(QString email);
  [[nodiscard]] QCoro::Task<> turnOff();
  void showState();

  SwitchTile* switch_;
  PlainLabel* error_;
  PlainLabel* notice_;
  std::optional<bool> value_;
  bool busy_ = false;
  QString errorText_;
  QString noticeText_;
  platform::Consumer consumer_{this, [] {}};
};

// Opens the dialog over the window of `context`; a tap outside closes it.
[[nodiscard]] QCoro::Task<> showBiometricSettingsDialog(QWidget* context);

}  // namespace corvel
