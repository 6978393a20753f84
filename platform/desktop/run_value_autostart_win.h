#pragma once
// The autostart values as values of the current user's Run key (Windows only).

#include "platform/desktop/autostart.h"

namespace corvel::platform {

class RunValueAutostart final : public Autostart {
 public:
  std::optional<QString> readRunValue(const QString& name) override;
  void writeRunValue(const QString& name, const QString& command) override;
  void deleteRunValue(const QString& name) override;
};

}  // namespace corvel::platform
