#pragma once
// A multipart/form-data body kept as plain values. A QHttpMultiPart can be sent only once, so
// every send builds a fresh one from these values (a replay sends the whole form again).

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;

namespace corvel::platform::http {

class MultipartForm {
 public:
  struct Field {
    QString name;
    QString value;
    friend bool operator==(const Field&, const Field&) = default;
  };
  struct File {
    QString name;          // the form field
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

  // A new multipart body with the fields first, then the files, each in the order added. The
  // caller owns it (parent it to the reply that sends it).
  QHttpMultiPart* build() const;

  friend bool operator==(const MultipartForm&, const MultipartForm&) = default;

 private:
  QList<Field> fields_;
  QList<File> files_;
};

}  // namespace corvel::platform::http
