#include "platform/http/multipart_form.h"

#include <QHttpMultiPart>
#include <QHttpPart>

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

void MultipartForm::addField(const QString& name, const QString& value) {
  fields_.append({name, value});
}

void MultipartForm::addFile(const QString& name, const QByteArray& data, const QString& fileName,
                            const QByteArray& contentType) {
  files_.append({name, data, fileName, contentType});
}

QHttpMultiPart* MultipartForm::build() const {
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const Field& field : fields_) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(field.name));
    part.setBody(field.value.toUtf8());
    multi->append(part);
  }
  for (const File& file : files_) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=" + quoted(file.name) + "; filename=" + quoted(file.fileName));
    const QByteArray type = singleLine(file.contentType);
    part.setRawHeader("Content-Type", type.isEmpty() ? QByteArrayLiteral("application/octet-stream") : type);
    part.setBody(file.data);
    multi->append(part);
  }
  return multi;
}

}  // namespace corvel::platform::http
