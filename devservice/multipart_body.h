#pragma once
// Reading a multipart/form-data body as the service does: the boundary from the content type,
// then each part's headers and bytes.

#include <QByteArray>
#include <QList>
#include <optional>

namespace corvel::devservice {

struct MultipartPart {
  QByteArray name;         // of the form field, as sent (percent-escapes kept)
  QByteArray fileName;     // empty for a plain field
  bool hasFileName = false;
  QByteArray contentType;  // empty when the part has none
  QByteArray data;
};

// The parts in order; none when the content type is not multipart/form-data with a boundary, or
// the body does not keep to it (no closing delimiter, a part without headers or without a
// Content-Disposition of form-data with a name).
std::optional<QList<MultipartPart>> readMultipartBody(const QByteArray& contentType, const QByteArray& body);

}  // namespace corvel::devservice
