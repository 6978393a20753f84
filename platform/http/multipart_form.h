#pragma once
// A multipart/form-data body kept as plain values; every send encodes it afresh (a replay sends
// the whole form again).

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvel::platform::http {

class MultipartForm {
 public:
  struct Field {
    QString name;
    QString value;
    friend bool operator==(const Field&, const Field&) = default;
  };
  struct File {
    QString name;  // the form field
    QByteArray data;
    QString fileName;
    QByteArray contentType;
    friend bool operator==(const File&, const File&) = default;
  };

  void addField(const QString& name, const QString& value);
  void addFile(const QString& name, const QByteArray& data, const QString& fileName,
               const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"));

  const QList<Field>& fields() const { return fields_; }
  const QList<File>& files() const { return files_; }
  bool isEmpty() const { return fields_.isEmpty() && files_.isEmpty(); }

  struct Encoded {
    QByteArray contentType;  // "multipart/form-data; boundary=\"…\""
    QByteArray body;
  };
  // The body with the fields first, then the files, each in the order added, between parts
  // separated by a new random boundary.
  Encoded encode() const;

  friend bool operator==(const MultipartForm&, const MultipartForm&) = default;

 private:
  QList<Field> fields_;
  QList<File> files_;
};

}  // namespace corvel::platform::http
