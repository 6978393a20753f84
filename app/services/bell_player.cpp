#include "app/services/bell_player.h"

namespace corvel {

QCoro::Task<> BellPlayer::preloadBell() { co_return; }

const platform::Provider<std::shared_ptr<BellPlayer>> bellPlayerProvider{
    [](platform::Ref) { return std::make_shared<BellPlayer>(); }, {.name = QStringLiteral("bellPlayerProvider")}};

}  // namespace corvel
