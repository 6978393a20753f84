#pragma once
// Short sounds (the new-order bell).

#include <QUrl>

namespace corvel::platform {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Plays the sound at source (a file or resource URL) once; a sound already playing starts over.
  virtual void play(const QUrl& source) = 0;
  // Loads the sound at source without playing it, so that its first play starts at once.
  virtual void preload(const QUrl& source) = 0;
};

}  // namespace corvel::platform
