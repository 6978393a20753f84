/*
 * Builds bytes that pass for a JPEG by their signature (a size of 400 is 4 signature bytes and 396
 * of filler) and splits received uploads into their parts.
 */
#include "tests/features/menu/photo_test_support.h"

namespace corvel::menu_test {

QByteArray jpegOfSize(qsizetype size) {
  QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
  bytes.append(QByteArray(size - 4, 'j'));
  return bytes;
}

QList<devservice::MultipartPart> partsOf(const devservice::Request& request) {
  return devservice::readMultipartBody(request.header("Content-Type"), request.body)
      .value_or(QList<devservice::MultipartPart>{});
}

}  // namespace corvel::menu_test
