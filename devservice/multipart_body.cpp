/*
 * Walks the body from one delimiter to the next, cutting out the bytes between them and letting
 * readPart() split each cut into headers and data. Reading is all or nothing: one malformed part
 * or a missing delimiter discards the parts already read.
 */
#include "devservice/multipart_body.h"

namespace corvel::devservice {
namespace {

// The value of `key` among the "; "-separated parameters of a header value, unquoted.
std::optional<QByteArray> headerParameter(const QByteArray& value, const QByteArray& key) {
  const QList<QByteArray> pieces = value.split(';');
  // Piece 0 is the value itself, such as form-data, so parameters start at 1.
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    const QByteArray piece = pieces[i].trimmed();
    const qsizetype equals = piece.indexOf('=');
    // Names are lowercased before comparing, so key must be passed in lower case.
    if (equals < 0 || piece.first(equals).trimmed().toLower() != key) continue;
    QByteArray parameter = piece.mid(equals + 1).trimmed();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (parameter.size() >= 2 && parameter.startsWith('"') && parameter.endsWith('"')) {
      parameter = parameter.mid(1, parameter.size() - 2);
    }
    return parameter;
  }
  return std::nullopt;
}

std::optional<MultipartPart> readPart(const QByteArray& raw) {
  const qsizetype headEnd = raw.indexOf("\r\n\r\n");
  if (headEnd < 0) return std::nullopt;
  MultipartPart part;
  bool formData = false;
  for (const QByteArray& line : raw.first(headEnd).split('\n')) {
    const QByteArray header = line.trimmed();
    const qsizetype colon = header.indexOf(':');
    if (colon <= 0) continue;
    const QByteArray name = header.first(colon).trimmed().toLower();
    const QByteArray value = header.mid(colon + 1).trimmed();
    if (name == "content-disposition") {
      formData = value.split(';').constFirst().trimmed().toLower() == "form-data";
      part.name = headerParameter(value, "name").value_or(QByteArray());
      if (const std::optional<QByteArray> fileName = headerParameter(value, "filename")) {
        part.fileName = *fileName;
        // Tells a file field sent with an empty name from a plain field; fileName is empty in
        // both.
        part.hasFileName = true;
      }
    } else if (name == "content-type") {
      part.contentType = value;
    }
  }
  if (!formData || part.name.isEmpty()) return std::nullopt;
  part.data = raw.mid(headEnd + 4);
  return part;
}

}  // namespace

std::optional<QList<MultipartPart>> readMultipartBody(const QByteArray& contentType, const QByteArray& body) {
  if (contentType.split(';').constFirst().trimmed().toLower() != "multipart/form-data") return std::nullopt;
  const std::optional<QByteArray> boundary = headerParameter(contentType, "boundary");
  if (!boundary || boundary->isEmpty()) return std::nullopt;
  const QByteArray delimiter = QByteArray("--") + *boundary;
  // The line break before a delimiter belongs to the delimiter, so it is not part of the data.
  const QByteArray nextDelimiter = QByteArray("\r\n") + delimiter;
  if (!body.startsWith(delimiter)) return std::nullopt;
  QList<MultipartPart> parts;
  qsizetype at = delimiter.size();
  while (true) {
    // Whatever follows the closing delimiter is ignored.
    if (body.mid(at, 2) == "--") return parts;  // the closing delimiter
    if (body.mid(at, 2) != "\r\n") return std::nullopt;
    at += 2;
    const qsizetype next = body.indexOf(nextDelimiter, at);
    if (next < 0) return std::nullopt;
    const std::optional<MultipartPart> part = readPart(body.mid(at, next - at));
    if (!part) return std::nullopt;
    parts.append(*part);
    // Moves past the line break and the delimiter. With the boundary "b" the delimiter is 3 bytes,
    // so a match at 11 continues at 16.
    at = next + 2 + delimiter.size();
  }
}

}  // namespace corvel::devservice
