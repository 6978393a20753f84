#pragma once
// Checks of the strict JSON reading: a read that must fail names the model and the key at fault,
// and a reply read as a list gives so many items or fails.

#include "app/core/json/json_reader.h"

#include <QString>
#include <QTest>

namespace corvel::test {

// `read` must fail with a JsonFormatError that names model and key ("" for the value as a whole).
template <typename Read>
void verifyFormatError(Read read, const QString& model, const QString& key) {
  try {
    (void)read();
  } catch (const JsonFormatError& error) {
    QCOMPARE(error.model(), model);
    QCOMPARE(error.key(), key);
    return;
  }
  QFAIL("the value was read");
}

// `read` gives a list of count items; a count of -1 means it must fail with a JsonFormatError.
template <typename Read>
void verifyListCount(Read read, int count) {
  try {
    const auto items = read();
    QCOMPARE(int(items.size()), count);
  } catch (const JsonFormatError&) {
    QCOMPARE(-1, count);
  }
}

}  // namespace corvel::test
