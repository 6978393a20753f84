#include "devservice/routes.h"

#include <QDateTime>

namespace corvel::devservice {

void addSystemRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/system/status"), [&service](const Request&) {
    const nlohmann::json system = service.state().data().value("system", nlohmann::json::object());
    return Reply::json({
        {"notices", system.value("notices", nlohmann::json::array())},
        {"ordering_pause", system.value("ordering_pause", nlohmann::json{{"paused", false}})},
        {"bay_gio", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
    });
  });
}

}  // namespace corvel::devservice
