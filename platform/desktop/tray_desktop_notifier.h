#pragma once
// Desktop notifications as the tray's messages (Windows' toasts). A message has no id, payload or
// sound of its own and its click does not say which message it was: a click hands back the payload
// of the message shown last, and a new message takes the place of the one before.

#include "platform/desktop/desktop_notifier.h"

namespace corvel::platform {

class Tray;

class TrayDesktopNotifier final : public DesktopNotifier {
  Q_OBJECT
 public:
  // `tray` must outlive the notifier.
  explicit TrayDesktopNotifier(Tray& tray);

  [[nodiscard]] QCoro::Task<> initialize(DesktopNotifierSetup setup) override;
  [[nodiscard]] QCoro::Task<> show(DesktopNotification notification) override;
  std::optional<bool> enabled() const override { return std::nullopt; }

 private:
  Tray& tray_;
  QString lastPayload_;
};

}  // namespace corvel::platform
