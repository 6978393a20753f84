#pragma once
// Random UUIDs (version 4, RFC 4122 variant) as lower-case text: 8-4-4-4-12 hexadecimal digits.

#include <QString>

class QRandomGenerator;

namespace corvel {

// 16 random bytes from the generator (the process's cryptographically secure one when none is
// given), with the version and variant bits set.
QString newUuidV4(QRandomGenerator* generator = nullptr);

}  // namespace corvel
