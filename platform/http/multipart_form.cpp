#include "platform/http/multipart_form.h"

#include <QRandomGenerator>

namespace corvel::platform::http {
namespace {

// A name or file name inside a quoted Content-Disposition parameter: quotes and line breaks are
// percent-encoded so that a file name can never end the parameter or start a new header line.
QByteArray quoted(const QString& text) {
  QByteArray out;
  const QByteArray utf8 = text.toUtf8();
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "%22"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

// A content type is a single header value: anything from a line break on is dropped.
QByteArray singleLine(const QByteArray& value) {
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') return value.first(i);
  }
  return value;
}

}  // namespace

void MultipartForm::addField(const QString& name, const QString& value) { fields_.append({name, value}); }

void MultipartForm::addFile(const QString& name, const QByteArray& data, const QString& fileName,
                            const QByteArray& contentType) {
  files_.append({name, data, fileName, contentType});
}

MultipartForm::Encoded MultipartForm::encode() const {
  QByteArray random(24, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  const QByteArray boundary =
      "corvel-" + random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);

  QByteArray body;
  const auto startPart = [&body, &boundary](const QByteArray& disposition) {
    body += "--" + boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
  };
  for (const Field& field : fields_) {
    startPart("form-data; name=" + quoted(field.name));
    body += "\r\n" + field.value.toUtf8() + "\r\n";
  }
  for (const File& file : files_) {
    startPart("form-data; name=" + quoted(file.name) + "; filename=" + quoted(file.fileName));
    const QByteArray type = singleLine(file.contentType);
    body += "Content-Type: " + (type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type) + "\r\n";
    body += "\r\n" + file.data + "\r\n";
  }
  body += "--" + boundary + "--\r\n";
  return {"multipart/form-data; boundary=\"" + boundary + '"', body};
}

}  // namespace corvel::platform::http
