/*
 * Turns a number of seconds into clock text, so 3725 gives "01:02:05".
 */
#include "app/features/attendance/elapsed_format.h"

namespace corvel {
namespace {

QString twoDigits(qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

// C++ % keeps the dividend's sign: -5 % 60 is -5, and adding 60 makes it 55.
qint64 remainderOf(qint64 value, qint64 divisor) { return ((value % divisor) + divisor) % divisor; }

}  // namespace

QString formatElapsedHms(std::chrono::seconds elapsed) {
  const qint64 seconds = elapsed.count();
  return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(remainderOf(seconds / 60, 60)) + QLatin1Char(':') +
         twoDigits(remainderOf(seconds, 60));
}

}  // namespace corvel
