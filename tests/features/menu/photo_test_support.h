#pragma once
// What the photo tests share: bytes that carry a format's signature, and an upload's parts as the
// stand-in received them.

#include "devservice/multipart_body.h"
#include "devservice/reply.h"
#include "devservice/request.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(corvel::devservice::Reply)

namespace corvel::menu_test {

// Where the demo staff member's dish photos go up.
inline const QString demoUploadPath = QStringLiteral("/stores/store-demo/uploads/menu");

// JPEG's signature and then filler, `size` bytes in all (never decoded: JPEG goes up as picked).
QByteArray jpegOfSize(qsizetype size);

// The multipart parts of a request; empty when its body is not a multipart form.
QList<devservice::MultipartPart> partsOf(const devservice::Request& request);

}  // namespace corvel::menu_test
