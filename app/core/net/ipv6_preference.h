#pragma once
// Which IPv6 address of a host has just been proven reachable. The first AAAA address of a host is
// probed with a short test connection and the verdict is cached per host for 180 s; a connection
// error or time-out of the client clears the cache (clearIpv6Cache, api_client_provider.h).
//
// Qt's network manager opens its own sockets (and already connects dual-stack, trying the host's
// addresses in turn), so the client does not route its requests through this verdict.

#include "platform/async/clock.h"
#include "platform/async/scheduler.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSslSocket;
class QTcpSocket;

namespace corvel {

inline constexpr std::chrono::seconds ipv6CacheFreshFor{180};
inline constexpr std::chrono::seconds ipv6LookupLimit{2};
inline constexpr std::chrono::seconds ipv6ProbeLimit{2};

struct Ipv6CacheEntry {
  std::optional<QHostAddress> address;  // none: use the host name
  QDateTime checkedAt;
};

// The network work behind the verdict, replaceable for the process (tests put their own in). Each
// connector completes with a connected socket or throws.
struct Ipv6Network {
  // The host's IPv6 addresses only.
  std::function<QCoro::Task<QList<QHostAddress>>(QString host)> lookup;
  // Completes when a plain connection to address:port opened (and closes it at once); throws otherwise.
  std::function<QCoro::Task<>(QHostAddress address, quint16 port)> probe;
  std::function<QCoro::Task<std::unique_ptr<QTcpSocket>>(QString hostOrAddress, quint16 port)> connectPlain;
  // verifyName: the host name the certificate must carry.
  std::function<QCoro::Task<std::unique_ptr<QSslSocket>>(QString hostOrAddress, QString verifyName, quint16 port)>
      connectTls;
};

// The process's functions; assigning a member replaces it.
Ipv6Network& ipv6Network();
// The platform's functions again.
void resetIpv6Network();

// The cached verdict of a host, if any.
std::optional<Ipv6CacheEntry> ipv6CacheEntry(const QString& host);

// A reachable IPv6 address of host, or none (use the host name). A fresh cache entry answers at
// once; otherwise the lookup (at most 2 s) and the probe of the first address (at most 2 s) decide,
// and the verdict is stored with the time of the check. Never throws.
[[nodiscard]] QCoro::Task<std::optional<QHostAddress>> preferIpv6Address(
    QString host, quint16 port, platform::Scheduler& scheduler = platform::systemScheduler(),
    const platform::Clock& clock = platform::systemClock());

}  // namespace corvel
