#include "platform/services/qt_audio_player.h"

#include <QSoundEffect>

namespace corvel::platform {

QtAudioPlayer::QtAudioPlayer() = default;
QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::play(const QUrl& source) {
  std::shared_ptr<QSoundEffect>& effect = effects_[source];
  if (!effect) {
    effect = std::make_shared<QSoundEffect>();
    effect->setSource(source);
  }
  effect->stop();
  effect->play();  // waits for the sound to load when it is not loaded yet
}

}  // namespace corvel::platform
