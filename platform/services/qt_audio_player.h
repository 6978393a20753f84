#pragma once
// Audio playback over QSoundEffect; one effect per source, loaded at its first play.

#include "platform/services/audio_player.h"

#include <QHash>
#include <memory>

class QSoundEffect;

namespace corvel::platform {

class QtAudioPlayer final : public AudioPlayer {
 public:
  QtAudioPlayer();
  ~QtAudioPlayer() override;
  void play(const QUrl& source) override;
  void preload(const QUrl& source) override;

 private:
  QSoundEffect& effectOf(const QUrl& source);

  QHash<QUrl, std::shared_ptr<QSoundEffect>> effects_;
};

}  // namespace corvel::platform
