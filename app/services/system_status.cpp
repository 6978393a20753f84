#include "app/services/system_status.h"

namespace corvel {

const platform::NotifierProvider<SystemStatusNotifier> systemStatusProvider{
    {.name = QStringLiteral("systemStatusProvider")}};

}  // namespace corvel
