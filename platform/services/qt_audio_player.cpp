#include "platform/services/qt_audio_player.h"

#include <QSoundEffect>

namespace corvel::platform {

QtAudioPlayer::QtAudioPlayer() = default;
QtAudioPlayer::~QtAudioPlayer() = default;

QSoundEffect& QtAudioPlayer::effectOf(const QUrl& source) {
  std::shared_ptr<QSoundEffect>& effect = effects_[source];
  if (!effect) {
    effect = std::make_shared<QSoundEffect>();
    effect->setSource(source);  // starts loading
  }
  return *effect;
}

void QtAudioPlayer::play(const QUrl& source) {
  QSoundEffect& effect = effectOf(source);
  effect.stop();
  effect.play();  // waits for the sound to load when it is not loaded yet
}

void QtAudioPlayer::preload(const QUrl& source) { (void)effectOf(source); }

}  // namespace corvel::platform
