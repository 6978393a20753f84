/*
 * Fetches a picture over https and decodes it to a QImage, using the network only on a cache miss.
 * load() checks the address, then the cache, then sends the request, decodes the body on a pool
 * thread and stores the result under the key that cached() also looks up. A failed load stores
 * nothing, so a later call tries again.
 */
#include "app/ui/images/network_image_loader.h"

#include "platform/http/reply_end.h"

#include "app/core/log/debug_log.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

namespace corvel {

namespace {

// Dot segments are resolved, so /a/../b.png and /b.png on one host share an entry.
QString cacheKey(const QUrl& url) { return url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded); }

// At least 1, so that a tiny image still counts: 100 x 100 pixels of 4 bytes are 40000 bytes, cost
// 39.
int costOf(const QImage& image) { return static_cast<int>(qMax<qsizetype>(1, image.sizeInBytes() / 1024)); }

QImage decode(QByteArray body) { return QImage::fromData(body); }

}  // namespace

NetworkImageLoader::NetworkImageLoader(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), network_(network), cache_(static_cast<int>(defaultCacheBytes / 1024)) {}

void NetworkImageLoader::setCacheBytes(qint64 bytes) {
  cache_.setMaxCost(static_cast<int>(std::clamp<qint64>(bytes / 1024, 0, std::numeric_limits<int>::max())));
}

bool NetworkImageLoader::isAllowed(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"https") return false;
  if (url.host().isEmpty()) return false;
  return url.userName().isEmpty() && url.password().isEmpty();
}

std::optional<QImage> NetworkImageLoader::cached(const QUrl& url) const {
  if (const QImage* hit = cache_.object(cacheKey(url))) return *hit;
  return std::nullopt;
}

QCoro::Task<QImage> NetworkImageLoader::load(QUrl url) {
  if (!isAllowed(url)) throw ImageLoadError("ảnh: chỉ tải được từ địa chỉ https không kèm thông tin đăng nhập");
  const QString key = cacheKey(url);
  if (const QImage* hit = cache_.object(key)) co_return *hit;
  if (!network_) throw ImageLoadError("ảnh: không còn kết nối mạng để tải");

  // The loader may be destroyed while this coroutine is suspended: members are read before the
  // first co_await and reached only through self after it.
  QPointer<NetworkImageLoader> self(this);
  QNetworkRequest request(url);
  // Never hand the manager's remembered log-ins to a picture host.
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  // A redirect may move to another https host, never down to plain http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(static_cast<int>(transferTimeout_.count()));
  QPointer<QNetworkReply> reply = network_->get(request);
  const auto release = qScopeGuard([reply] {
    if (reply) reply->deleteLater();
  });
  co_await platform::http::ReplyEnd(reply.data());
  if (!reply) throw ImageLoadError("ảnh: yêu cầu đã bị huỷ");
  if (reply->error() != QNetworkReply::NoError) {
    // 0 when no HTTP response arrived, as when the host cannot be reached.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    debugLog("[image] ", QStringLiteral("không tải được ảnh: lỗi %1, mã HTTP %2").arg(reply->error()).arg(status));
    throw ImageLoadError("ảnh: tải không thành công (HTTP " + std::to_string(status) + ")");
  }
  const QByteArray body = reply->readAll();
  const QImage image = co_await QtConcurrent::run(decode, body);
  if (image.isNull()) throw ImageLoadError("ảnh: nội dung không phải ảnh");
  // The cache owns this copy and deletes it at once when its cost exceeds the maximum; the image
  // returned below does not depend on it.
  if (self) self->cache_.insert(key, new QImage(image), costOf(image));
  co_return image;
}

}  // namespace corvel
