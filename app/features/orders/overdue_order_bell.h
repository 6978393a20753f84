#pragma once
// Rings while orders wait too long, in its least form: it only knows whether it runs. The app root
// starts it once and owns it; destroying it stops it.

namespace corvel {

class OverdueOrderBell {
 public:
  virtual ~OverdueOrderBell() = default;
  virtual void start() { running_ = true; }
  bool isRunning() const { return running_; }

 private:
  bool running_ = false;
};

}  // namespace corvel
