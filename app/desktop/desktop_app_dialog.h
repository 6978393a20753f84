#pragma once
// The "Desktop app" dialog: closing the window only hides the app in the tray, and the switch for
// starting with the system. It reads the registration once when it opens; without a desktop shell
// the switch shows off and cannot be used. A failed change puts the switch back and shows a red
// message until the next change.

#include "app/ui/dialogs/app_dialog.h"

#include <optional>

namespace corvel {

class ModalRoute;
class PlainLabel;
class ToggleSwitch;

class DesktopAppDialog final : public AppDialog {
  Q_OBJECT
 public:
  static constexpr int maxWidth = 440;

  // Made in the dialog's route, which its Close button closes.
  explicit DesktopAppDialog(ModalRoute* route);

  // The registration as last read or written; none until it was read.
  std::optional<bool> startsWithSystem() const { return enabled_; }
  bool saveFailed() const { return saveFailed_; }

 private:
  void onSwitchChanged(bool on);
  void updateView();

  ToggleSwitch* switch_;
  QWidget* error_;
  std::optional<bool> enabled_;
  bool busy_ = false;
  bool saveFailed_ = false;
};

}  // namespace corvel
