/*
 * Draws sixteen random bytes, fixes the version and variant bits, and writes them as text.
 */
#include "app/core/net/new_uuid_v4.h"

#include <QRandomGenerator>
#include <array>

namespace corvel {

QString newUuidV4(QRandomGenerator* generator) {
  QRandomGenerator* source = generator ? generator : QRandomGenerator::system();
  std::array<quint8, 16> bytes{};
  for (quint8& byte : bytes) byte = static_cast<quint8>(source->bounded(256));
  // Keeps the low four bits: 0xAB becomes 0x4B.
  bytes[6] = static_cast<quint8>((bytes[6] & 0x0F) | 0x40);
  // Keeps the low six bits: 0xFF becomes 0xBF.
  bytes[8] = static_cast<quint8>((bytes[8] & 0x3F) | 0x80);

  static constexpr char digits[] = "0123456789abcdef";
  QString hex;
  // 32 digits and 4 hyphens.
  hex.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) hex += QLatin1Char('-');
    hex += QLatin1Char(digits[bytes[i] >> 4]);
    hex += QLatin1Char(digits[bytes[i] & 0x0F]);
  }
  return hex;
}

}  // namespace corvel
