#pragma once
// Loads pictures (photos of staff, dishes) from https addresses only over the app's one
// QNetworkAccessManager, and keeps the decoded images in a memory cache. A picture request
// carries no credentials: no bearer token, no Authorization header, no user name or password
// from the address, no cached log-in of the manager. TLS is verified as on every connection,
// with the CA certificates that the app's CA setting added.

#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace corvel {

// The picture could not be loaded: an address that is not allowed, a network or HTTP error,
// or a body that is not an image.
class ImageLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NetworkImageLoader : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds defaultTransferTimeout{15000};
  static constexpr qint64 defaultCacheBytes = 32LL * 1024 * 1024;

  explicit NetworkImageLoader(QNetworkAccessManager* network, QObject* parent = nullptr);

  void setTransferTimeout(std::chrono::milliseconds timeout) { transferTimeout_ = timeout; }
  // The most the cache keeps, in bytes of decoded pixels.
  void setCacheBytes(qint64 bytes);

  // An absolute https address with a host and without user name or password.
  static bool isAllowed(const QUrl& url);

  // The decoded image at url when it is in the cache.
  std::optional<QImage> cached(const QUrl& url) const;
  // The image at url, from the cache when it was loaded before. Throws ImageLoadError.
  [[nodiscard]] QCoro::Task<QImage> load(QUrl url);

 private:
  QPointer<QNetworkAccessManager> network_;
  std::chrono::milliseconds transferTimeout_ = defaultTransferTimeout;
  QCache<QString, QImage> cache_;  // cost in KiB
};

}  // namespace corvel
