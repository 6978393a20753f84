/*
 * Checks the arguments, posts the image bytes as one multipart form and reads the stored address
 * out of the reply. uploadStoreImage runs the steps in a fixed order: argument checks, path and
 * form, request, then imageUrlOf on the body. Its parameters are taken by value, so the service
 * pointer, bytes and texts stay alive in the coroutine across the await. The exception types keep
 * their parts beside what(), so a caller can read them without parsing text.
 */
#include "app/features/menu/image_upload_service.h"

#include "app/core/json/lenient_json_reader.h"
#include "app/core/net/path_segment.h"
#include "app/features/menu/image_preparation.h"
#include "platform/http/multipart_form.h"

#include <string>

namespace corvel {
namespace {

using platform::http::MultipartForm;

QString uploadPath(const QString& storeId, StoreImageKind kind) {
  return QStringLiteral("/stores/") + pathSegment(storeId) + QStringLiteral("/uploads/") + valueName(kind);
}

MultipartForm uploadForm(const QByteArray& bytes, const QString& extension) {
  MultipartForm form;
  form.addFile(QStringLiteral("file"), bytes, QStringLiteral("anh") + safeImageExtension(extension));
  return form;
}

// The non-empty "image_url" of the reply body; throws ImageUploadFormatError otherwise.
QString imageUrlOf(const nlohmann::json& body) {
  const LenientJsonReader reply(body);
  if (const std::optional<QString> url = reply.nonEmptyText("image_url")) return *url;
  const QString source = reply.textForm();
  throw ImageUploadFormatError(QStringLiteral("trả lời tải ảnh thiếu image_url"), source);
}

}  // namespace

ImageTooLarge::ImageTooLarge(qint64 size)
    : std::runtime_error("ImageTooLarge(" + std::to_string(size) + " > " + std::to_string(maxStoreImageBytes) +
                         " byte)"),
      size_(size) {}

ImageUploadArgumentError::ImageUploadArgumentError(const QString& name, const QString& message)
    : std::invalid_argument(QString(QStringLiteral("Invalid argument (") + name + QStringLiteral("): ") + message).toStdString()),
      name_(name),
      message_(message) {}

ImageUploadFormatError::ImageUploadFormatError(const QString& message, const QString& source)
    : std::runtime_error(message.toStdString()), message_(message), source_(source) {}

QCoro::Task<QString> uploadStoreImage(std::shared_ptr<const ImageUploadService> service, QByteArray bytes,
                                      QString extension, QString storeId, StoreImageKind kind) {
  // Both checks throw inside the coroutine, so the caller meets the exception when it awaits the
  // task, not at the call.
  if (storeId.isEmpty()) throw ImageUploadArgumentError(QStringLiteral("storeId"), QStringLiteral("mã quán rỗng"));
  // The limit itself passes: 5242880 bytes are sent, 5242881 throw.
  if (bytes.size() > maxStoreImageBytes) throw ImageTooLarge(bytes.size());
  const QString path = uploadPath(storeId, kind);
  platform::http::HttpResponse reply = co_await service->client().post(path, uploadForm(bytes, extension));
  co_return imageUrlOf(reply.body);
}

}  // namespace corvel
