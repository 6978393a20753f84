/*
 * Rings the new-order bell and loads its sound ahead, both through the registry's audio player.
 * Each path applies the audio context first and turns an exception from the player into a log
 * line, so a missing sound does not stop the caller.
 */
#include "app/services/bell_player.h"

#include "app/core/log/debug_log.h"
#include "app/core/platform_services/platform_registry_provider.h"
#include "platform/async/uncaught_error.h"
#include "platform/services/audio_player.h"
#include "platform/services/platform_registry.h"

namespace corvel {
namespace {

QUrl bellSound() { return QUrl(QString::fromLatin1(bellSoundUrl)); }

std::shared_ptr<BellPlayer> buildBellPlayer(platform::Ref ref) {
  // The bell keeps only a reference to the registry's player, which must therefore outlive it.
  return std::make_shared<BellPlayer>(ref.read(platformRegistryProvider)->get<platform::AudioPlayer>());
}

}  // namespace

BellPlayer::BellPlayer(platform::AudioPlayer& player) : player_(player) {}

void BellPlayer::ringBell(const QString& reason) {
  try {
    applyAudioContext();
    player_.play(bellSound());
  } catch (...) {
    debugLog("[audio] ", QStringLiteral("không phát được chuông ") + reason + QStringLiteral(": ") +
                             platform::describeError(std::current_exception()));
  }
}

QCoro::Task<> BellPlayer::preloadBell() {
  try {
    applyAudioContext();
    player_.preload(bellSound());
  } catch (...) {
    debugLog("[audio] ",
             QStringLiteral("nạp sẵn chuông thất bại: ") + platform::describeError(std::current_exception()));
  }
  // Nothing is awaited above, so a finished task says that preload was called or its failure
  // logged.
  co_return;
}

void BellPlayer::applyAudioContext() {
  if (audioContextApplied_) return;
  audioContextApplied_ = true;  // set first: a failure is not tried again
}

const platform::Provider<std::shared_ptr<BellPlayer>> bellPlayerProvider{
    buildBellPlayer, {.name = QStringLiteral("bellPlayerProvider")}};

}  // namespace corvel
