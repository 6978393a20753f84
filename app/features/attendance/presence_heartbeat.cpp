#include "app/features/attendance/presence_heartbeat.h"

namespace corvel {

const platform::NotifierProvider<PresenceHeartbeat> presenceHeartbeatProvider{
    {.name = QStringLiteral("presenceHeartbeatProvider")}};

}  // namespace corvel
