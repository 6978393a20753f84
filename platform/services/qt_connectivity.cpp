/*
 * Reduces QNetworkInformation's reachability to one online flag, read at construction and then
 * kept current by the change signal.
 */
#include "platform/services/qt_connectivity.h"

#include <QNetworkInformation>

namespace corvel::platform {
namespace {

// Only a definite Disconnected is offline; Unknown, Local and Site count as online.
bool isOnlineReachability(QNetworkInformation::Reachability reachability) {
  return reachability != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace

QtConnectivity::QtConnectivity() {
  if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return;
  QNetworkInformation* information = QNetworkInformation::instance();
  online_ = isOnlineReachability(information->reachability());
  connect(information, &QNetworkInformation::reachabilityChanged, this,
          [this](QNetworkInformation::Reachability reachability) {
            const bool online = isOnlineReachability(reachability);
            // A step from Local to Online changes the reachability but not the flag, so listeners
            // hear nothing.
            if (online == online_) return;
            online_ = online;
            Q_EMIT onlineChanged(online);
          });
}

bool QtConnectivity::isOnline() const { return online_; }

}  // namespace corvel::platform
