/*
 * Decides whether a host is to be reached over IPv6 and remembers the answer. preferIpv6Address
 * first asks the cache, then runs the lookup and the probe through the replaceable functions of
 * ipv6Network, each under its own time limit. Every outcome of such a check goes through store, so
 * a failure is remembered as well as a success. The cache and the function table are
 * function-local statics, shared by the whole process and built at first use.
 */
#include "app/core/net/ipv6_preference.h"

#include "app/core/log/debug_log.h"
#include "app/core/net/api_client_provider.h"
#include "platform/async/completer.h"
#include "platform/async/time_limit.h"

#include <QCoreApplication>
#include <QCoroAbstractSocket>
#include <QHash>
#include <QHostInfo>
#include <QSslSocket>
#include <QTcpSocket>
#include <stdexcept>

namespace corvel {
namespace {

// The connectors' own limit; the callers' time limits are shorter.
constexpr std::chrono::seconds connectLimit{30};

QHash<QString, Ipv6CacheEntry>& ipv6Cache() {
  static QHash<QString, Ipv6CacheEntry> cache;
  return cache;
}

// Turns the callback of QHostInfo into an awaitable result: the callback fills the completer, and
// the coroutine goes on from there. A host with only IPv4 addresses gives an empty list, not an
// error.
QCoro::Task<QList<QHostAddress>> lookupIpv6(QString host) {
  platform::Completer<QHostInfo> found;
  QHostInfo::lookupHost(host, QCoreApplication::instance(),
                        [found](const QHostInfo& info) mutable { found.setValue(info); });
  const QHostInfo info = co_await found.wait();
  if (info.error() != QHostInfo::NoError) throw std::runtime_error(info.errorString().toStdString());
  QList<QHostAddress> addresses;
  for (const QHostAddress& address : info.addresses()) {
    if (address.protocol() == QAbstractSocket::IPv6Protocol) addresses.push_back(address);
  }
  co_return addresses;
}

// The coroutine owns the socket while it waits, so a failed or timed-out connection destroys it;
// the error text is copied into the exception before that.
template <typename Socket>
QCoro::Task<std::unique_ptr<Socket>> awaitConnected(std::unique_ptr<Socket> socket) {
  const bool connected = co_await qCoro(socket.get()).waitForConnected(connectLimit);
  if (!connected) throw std::runtime_error(socket->errorString().toStdString());
  co_return socket;
}

QCoro::Task<std::unique_ptr<QTcpSocket>> connectPlainSocket(QString hostOrAddress, quint16 port) {
  auto socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(hostOrAddress, port);
  co_return co_await awaitConnected(std::move(socket));
}

QCoro::Task<std::unique_ptr<QSslSocket>> connectTlsSocket(QString hostOrAddress, QString verifyName, quint16 port) {
  auto socket = std::make_unique<QSslSocket>();
  // hostOrAddress may be a bare address, so the certificate is checked against verifyName instead.
  socket->setPeerVerifyName(verifyName);
  socket->connectToHostEncrypted(hostOrAddress, port, verifyName);
  co_return co_await awaitConnected(std::move(socket));
}

// Connects through the replaceable table, so a replaced connectPlain also changes what this probe
// does.
QCoro::Task<> probeAddress(QHostAddress address, quint16 port) {
  // The test socket goes as soon as it connected.
  (void)co_await ipv6Network().connectPlain(address.toString(), port);
}

Ipv6Network platformIpv6Network() { return {lookupIpv6, probeAddress, connectPlainSocket, connectTlsSocket}; }

QString errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return QString::fromUtf8(failure.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// Replaces the host's earlier entry and returns the address, so a caller can store and answer in
// one statement. An empty address is a verdict too and stays fresh just as long.
std::optional<QHostAddress> store(const QString& host, std::optional<QHostAddress> address,
                                  const platform::Clock& clock) {
  ipv6Cache().insert(host, {address, clock.now()});
  return address;
}

}  // namespace

Ipv6Network& ipv6Network() {
  static Ipv6Network network = platformIpv6Network();
  return network;
}

void resetIpv6Network() { ipv6Network() = platformIpv6Network(); }

std::optional<Ipv6CacheEntry> ipv6CacheEntry(const QString& host) {
  const auto found = ipv6Cache().constFind(host);
  if (found == ipv6Cache().constEnd()) return std::nullopt;
  return *found;
}

void clearIpv6Cache() { ipv6Cache().clear(); }

QCoro::Task<std::optional<QHostAddress>> preferIpv6Address(QString host, quint16 port, platform::Scheduler& scheduler,
                                                           const platform::Clock& clock) {
  if (const std::optional<Ipv6CacheEntry> entry = ipv6CacheEntry(host)) {
    // The limit is inclusive: with 180 s, an entry 180000 ms old still answers, and one of 180001
    // ms is checked again.
    const qint64 age = entry->checkedAt.msecsTo(clock.now());
    if (age <= std::chrono::milliseconds(ipv6CacheFreshFor).count()) co_return entry->address;
  }
  QList<QHostAddress> addresses;
  try {
    addresses = co_await platform::withTimeLimit(ipv6Network().lookup(host), ipv6LookupLimit, scheduler,
                                                 QStringLiteral("[net] "));
  } catch (...) {
    // A failed or timed-out lookup is cached as no address, so the next calls do not wait for it
    // again.
    co_return store(host, std::nullopt, clock);
  }
  if (addresses.isEmpty()) co_return store(host, std::nullopt, clock);
  // Only this address is probed; if it fails, the host gets no address even when the list holds
  // more.
  const QHostAddress first = addresses.first();
  std::exception_ptr failure;
  try {
    co_await platform::withTimeLimit(ipv6Network().probe(first, port), ipv6ProbeLimit, scheduler,
                                     QStringLiteral("[net] "));
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return store(host, first, clock);
  // Only a failed probe is logged; a failed or empty lookup ends above without a line.
  debugLog("[net] ", host + QStringLiteral(" có AAAA nhưng IPv6 không đi được, dùng IPv4: ") + errorText(failure));
  co_return store(host, std::nullopt, clock);
}

}  // namespace corvel
