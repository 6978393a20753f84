/*
 * Answers both system routes with one reply builder: the public route passes signedIn as false and
 * gets filtered notices, the one behind protectedRoute passes true and gets them all. Both replies
 * also carry the ordering pause, not paused when the seed has none, and the service clock's
 * current time in UTC.
 */
#include "devservice/routes.h"

#include "devservice/service_clock.h"

#include <QDateTime>

namespace corvel::devservice {

namespace {

bool isPublicNotice(const nlohmann::json& notice) {
  // A notice without "loai" yields an empty text here, so only signed-in staff see it.
  const std::string type = notice.value("loai", std::string());
  return type == "BAO_TRI" || type == "SU_CO";
}

// The seed's system section: every notice for staff, maintenance and incidents for anybody.
Reply systemReply(const DevService& service, bool signedIn) {
  const nlohmann::json system = seedOf(service).value("system", nlohmann::json::object());
  nlohmann::json notices = nlohmann::json::array();
  for (const nlohmann::json& notice : system.value("notices", nlohmann::json::array())) {
    if (signedIn || isPublicNotice(notice)) notices.push_back(notice);
  }
  return Reply::json({
      {"notices", std::move(notices)},
      {"ordering_pause", system.value("ordering_pause", nlohmann::json{{"paused", false}})},
      {"bay_gio", serviceNow().toUTC().toString(Qt::ISODateWithMs).toStdString()},
  });
}

}  // namespace

void addSystemRoutes(DevService& service) {
  service.route("GET", QStringLiteral("/system/status"),
                [&service](const Request&) { return systemReply(service, false); });
  service.route("GET", QStringLiteral("/system/notices"),
                protectedRoute(
                    service, [&service](const Request&, const nlohmann::json&) { return systemReply(service, true); }));
}

}  // namespace corvel::devservice
