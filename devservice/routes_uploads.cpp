#include "devservice/multipart_body.h"
#include "devservice/routes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <memory>

namespace corvel::devservice {
namespace {

using nlohmann::json;

// The most bytes one store image may have (5 MiB).
constexpr qsizetype maxUploadBytes = 5242880;
// Where the service serves its stored images; a seed's "image_url" that starts with it is a path
// that the service completes with its own base address once it listens.
const QString mediaPrefix = QStringLiteral("/media/");

// The stored images by their path ("/media/<store>/<kind>/<file>").
using StoredUploads = QHash<QString, QByteArray>;

// The type of an image by its first bytes; empty for anything else.
QByteArray uploadedImageType(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return "image/png";
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "image/gif";
  if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return "image/webp";
  return {};
}

QString uploadedImageExtension(const QByteArray& type) {
  if (type == "image/jpeg") return QStringLiteral(".jpg");
  if (type == "image/png") return QStringLiteral(".png");
  if (type == "image/gif") return QStringLiteral(".gif");
  return QStringLiteral(".webp");
}

// A file name of a served image: letters, digits, "-", "_" and one ".", never a path.
bool isMediaFileName(const QString& name) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+\\.[A-Za-z0-9]+$"));
  return allowed.match(name).hasMatch();
}

QString seedPhotoFolder() { return QStringLiteral(CORVEL_DEVSERVICE_SEED_DIR "/seed/photos"); }

Reply uploadInvalid(const QString& message) { return Reply::error(400, QStringLiteral("VALIDATION_ERROR"), message); }

// POST /stores/:storeId/uploads/:kind, multipart with one file part "file".
Reply storeUpload(DevService& service, StoredUploads& stored, const Request& request, const QString& storeId) {
  const QString kind = request.param(QStringLiteral("kind"));
  if (kind != QLatin1String("menu")) {
    return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such image kind"));
  }
  const std::optional<QList<MultipartPart>> parts = readMultipartBody(request.header("Content-Type"), request.body);
  if (!parts) return uploadInvalid(QStringLiteral("Send the image as multipart/form-data"));
  const MultipartPart* file = nullptr;
  for (const MultipartPart& part : *parts) {
    if (part.name == "file" && part.hasFileName) file = &part;
  }
  if (!file || file->data.isEmpty()) return uploadInvalid(QStringLiteral("The form needs the image in \"file\""));
  if (file->data.size() > maxUploadBytes) {
    return Reply::error(413, QStringLiteral("IMAGE_TOO_LARGE"), QStringLiteral("The image is larger than 5 MB"));
  }
  const QByteArray type = uploadedImageType(file->data);
  if (type.isEmpty()) {
    return Reply::error(400, QStringLiteral("IMAGE_NOT_SUPPORTED"), QStringLiteral("Not a JPG, PNG, GIF or WebP image"));
  }
  const QString path = mediaPrefix + storeId + QLatin1Char('/') + kind + QLatin1Char('/') +
                       QUuid::createUuid().toString(QUuid::Id128) + uploadedImageExtension(type);
  stored.insert(path, file->data);
  const QString url = service.apiBaseUrl() + path;
  return Reply::json(json{{"image_url", url.toStdString()}}, 201);
}

// GET /media/:storeId/:kind/:file: an uploaded image, else a seeded photo of that file name.
Reply servedImage(const StoredUploads& stored, const Request& request) {
  const QString fileName = request.param(QStringLiteral("file"));
  const QString path = mediaPrefix + request.param(QStringLiteral("storeId")) + QLatin1Char('/') +
                       request.param(QStringLiteral("kind")) + QLatin1Char('/') + fileName;
  QByteArray bytes = stored.value(path);
  if (bytes.isEmpty() && isMediaFileName(fileName)) {
    QFile seeded(QDir(seedPhotoFolder()).filePath(fileName));
    if (seeded.open(QIODevice::ReadOnly)) bytes = seeded.readAll();
  }
  const QByteArray type = uploadedImageType(bytes);
  if (type.isEmpty()) return Reply::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No such image"));
  Reply reply;
  reply.body = bytes;
  reply.withHeader("Content-Type", type);
  return reply;
}

// The seeded dishes' photo paths, completed with the base address the service now has.
void completeSeedImageUrls(DevService& service) {
  json& dishes = service.state().data()["menu_items"];
  if (!dishes.is_array()) return;
  const std::string base = service.apiBaseUrl().toStdString();
  const std::string prefix = mediaPrefix.toStdString();
  for (json& dish : dishes) {
    if (!dish.is_object()) continue;
    const auto it = dish.find("image_url");
    if (it == dish.end() || !it->is_string()) continue;
    const std::string url = it->get<std::string>();
    if (url.rfind(prefix, 0) == 0) *it = base + url;
  }
}

}  // namespace

void addUploadsRoutes(DevService& service) {
  auto stored = std::make_shared<StoredUploads>();
  service.route("POST", QStringLiteral("/stores/:storeId/uploads/:kind"),
                storeRoute(service, [&service, stored](const Request& request, const json&, const QString& storeId) {
                  return storeUpload(service, *stored, request, storeId);
                }));
  service.route("GET", QStringLiteral("/media/:storeId/:kind/:file"),
                [stored](const Request& request) { return servedImage(*stored, request); });
  QObject::connect(&service, &DevService::listening, &service, [&service] { completeSeedImageUrls(service); });
}

}  // namespace corvel::devservice
