#pragma once
// The system back inside the shell (on the desktop the mouse back button and Alt+Left): on the
// first allowed tab it goes through as usual; anywhere else in the shell it goes to that tab.

#include "app/ui/pass_through_view.h"
#include "platform/reactive/consumer.h"

#include <QPointer>
#include <optional>

namespace corvel::platform {
class Router;
}

namespace corvel {

class ShellBackHandler final : public PassThroughView {
  Q_OBJECT
 public:
  ShellBackHandler(platform::Router* router, QWidget* child, QWidget* parent = nullptr);
  ~ShellBackHandler() override;

  // True when it took the back (it went to the first allowed tab instead of popping).
  bool handleBack();

 private:
  void updateView();

  QPointer<platform::Router> router_;
  std::optional<QString> firstTab_;
  platform::Consumer consumer_;  // last: goes first
};

}  // namespace corvel
