#pragma once
// Uploading a store image (a dish photo) to the store's image storage: one multipart part, and the
// address of the stored image back.

#include "app/core/net/api_client.h"
#include "app/features/menu/store_image_kind.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <stdexcept>

namespace corvel {

// The most bytes an upload may carry (5 MiB); one more is refused before any request.
inline constexpr qint64 maxStoreImageBytes = 5242880;

// An image over maxStoreImageBytes; what() is "ImageTooLarge(<size> > 5242880 byte)".
class ImageTooLarge : public std::runtime_error {
 public:
  explicit ImageTooLarge(qint64 size);
  qint64 size() const { return size_; }
  QString text() const { return QString::fromUtf8(what()); }

 private:
  qint64 size_;
};

// A call with an argument that cannot be sent (an empty store id).
class ImageUploadArgumentError : public std::invalid_argument {
 public:
  ImageUploadArgumentError(const QString& name, const QString& message);
  QString name() const { return name_; }
  QString message() const { return message_; }

 private:
  QString name_;
  QString message_;
};

// A reply that does not carry the stored image's address; source is the reply body as text.
class ImageUploadFormatError : public std::runtime_error {
 public:
  ImageUploadFormatError(const QString& message, const QString& source);
  QString message() const { return message_; }
  QString source() const { return source_; }

 private:
  QString message_;
  QString source_;
};

class ImageUploadService {
 public:
  explicit ImageUploadService(ApiClient client) : client_(std::move(client)) {}
  const ApiClient& client() const { return client_; }

 private:
  ApiClient client_;
};

// POST /stores/{storeId}/uploads/{kind}, multipart with the one part "file" (file name "anh" and
// the extension, application/octet-stream, no client_request_id); the reply's "image_url".
// Throws ImageUploadArgumentError for an empty store id and ImageTooLarge over the limit, both
// without a request; ImageUploadFormatError when the reply has no non-empty "image_url"; the
// client's HttpError when the request fails.
[[nodiscard]] QCoro::Task<QString> uploadStoreImage(std::shared_ptr<const ImageUploadService> service, QByteArray bytes,
                                                    QString extension, QString storeId,
                                                    StoreImageKind kind = StoreImageKind::menu);

}  // namespace corvel
