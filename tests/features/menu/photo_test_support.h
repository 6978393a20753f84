#pragma once
// What the photo tests share: bytes that carry a format's signature, and an upload's parts as the
// stand-in received them.

#include "devservice/multipart_body.h"
#include "devservice/request.h"

#include <QByteArray>
#include <QList>

namespace corvel::menu_test {

// JPEG's signature and then filler, `size` bytes in all (never decoded: JPEG goes up as picked).
QByteArray jpegOfSize(qsizetype size);

// The multipart parts of a request; empty when its body is not a multipart form.
QList<devservice::MultipartPart> partsOf(const devservice::Request& request);

}  // namespace corvel::menu_test
