#include "app/services/bell_player.h"

namespace corvel {

QCoro::Task<> BellPlayer::preloadBell() { co_return; }

}  // namespace corvel
