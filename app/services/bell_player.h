#pragma once
// The new-order bell: "sounds/new_order.wav" of the app's assets, played through the platform's
// audio player. A failure to play leaves a diagnostic line and nothing else. Virtual so that tests
// can put a recording stand-in in.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>

namespace corvel {
namespace platform {
class AudioPlayer;
}

inline constexpr char bellSoundUrl[] = "qrc:/assets/sounds/new_order.wav";

// Why the bell rings; only the diagnostic line shows it.
inline constexpr char newOrderBellReason[] = "đơn mới";
inline constexpr char overdueOrderBellReason[] = "nhắc đơn quá hạn";

class BellPlayer {
 public:
  // `player` must outlive the bell.
  explicit BellPlayer(platform::AudioPlayer& player);
  virtual ~BellPlayer() = default;
  BellPlayer(const BellPlayer&) = delete;
  BellPlayer& operator=(const BellPlayer&) = delete;

  // Plays the bell once.
  virtual void ringBell(const QString& reason);
  // Loads the bell sound without playing it, so the first ring starts without delay.
  [[nodiscard]] virtual QCoro::Task<> preloadBell();
  // Sets the audio context, on the first call only. The desktop has no audio session to shape
  // (route, focus, silent mode are the system's), so it only records that it was applied.
  void applyAudioContext();
  bool audioContextApplied() const { return audioContextApplied_; }

 private:
  platform::AudioPlayer& player_;
  bool audioContextApplied_ = false;
};

extern const platform::Provider<std::shared_ptr<BellPlayer>> bellPlayerProvider;

}  // namespace corvel
